// Which pattern row the listener is hearing, and whether it is a new one. The director
// feeds it the record of every block heard since its last frame, in order, so each row
// the records show counts once whatever the frame rate. Main thread.
#pragma once
#include <cstdint>

#include "music/xm_song.h"

struct MusicTracking {
  int32_t row = -1;  // -1 until the first frame, so that frame's row counts as new
  int32_t previous_row = -1;
  int32_t pattern = -1;
  int32_t previous_pattern = -1;
  uint64_t next_block = 0;  // the first heard block not yet taken (xm_get_heard_positions)
};

// Takes the order position and row being heard. Returns the row's cells (the song's
// channel count of them, channel 0 first) when the row number differs from the last
// record's, and null otherwise. Only the row number counts: the first row of another
// pattern with the same number as the last row seen is not new. Without a song (it did
// not load) nothing is tracked and nothing is ever new.
const XmNote* music_tracking_update(MusicTracking* m, const XmSong* song, int32_t order, int32_t row);
