#include "intro/music_tracking.h"

const XmNote* music_tracking_update(MusicTracking* m, const XmSong* song, int32_t order, int32_t row) {
  if (song == nullptr) return nullptr;
  m->previous_row = m->row;
  m->row = row;
  m->previous_pattern = m->pattern;
  m->pattern = song->orders[static_cast<uint8_t>(order)];
  if (m->row == m->previous_row) return nullptr;
  // The records come from this song's own playback, so the row lies in the pattern;
  // stay safe all the same.
  const XmPattern& p = song->patterns[static_cast<size_t>(m->pattern)];
  if (row < 0 || row >= p.rows) return nullptr;
  return &p.cells[static_cast<size_t>(row) * static_cast<size_t>(song->channels)];
}
