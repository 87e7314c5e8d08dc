// Which pattern row the listener is hearing, sampled once per frame, and whether it is a
// new one. Main thread.
#pragma once
#include <cstdint>

#include "music/xm_song.h"

struct MusicTracking {
  int32_t row = -1;  // -1 until the first frame, so that frame's row counts as new
  int32_t previous_row = -1;
  int32_t pattern = -1;
  int32_t previous_pattern = -1;
};

// Takes the order position and row being heard. Returns the row's cells (the song's
// channel count of them, channel 0 first) when the row number differs from the last
// frame's, and null otherwise. Only the row number counts: the first row of another
// pattern with the same number as the last row seen is not new. Without a song (it did
// not load) nothing is tracked and nothing is ever new.
const XmNote* music_tracking_update(MusicTracking* m, const XmSong* song, int32_t order,
                                    int32_t row);
