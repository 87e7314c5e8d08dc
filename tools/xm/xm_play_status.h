// What `kelvaron-xm play` shows: the status line rewritten in place on a terminal, and
// the plain line per order position otherwise. Formatting only, into the caller's
// buffer, so that the play loop allocates nothing while it runs.
#pragma once
#include <cstddef>
#include <cstdint>

#include "music/xm_block_ring.h"  // XmBlockPosition
#include "music/xm_song.h"

struct XmPlayView {
  int64_t played;  // frames of song time at the heard position
  int64_t length;  // frames the play lasts; < 0: until stopped
  XmBlockPosition at;
  bool paused;
  uint32_t muted;  // bit c: channel c + 1 muted
  bool lost;       // the audio device was lost: the song goes on silently
};

// "m:ss" of `frames` at 44100 Hz, rounded down.
void xm_format_time(int64_t frames, char* out, size_t size);

// "<name>  1:02 / 3:45  order  3/20  pattern  5  row 12/64", then "  muted 1,3" while
// channels are muted, "  audio device lost" while it is and "  paused" while paused
// ("--:--" for a length without end); the name's unprintable bytes are shown as '?', and
// an empty name is left out.
// At most `columns` - 1 characters, so that the terminal never wraps the line. Returns
// the length written.
int xm_status_line(const XmSong& song, const XmPlayView& view, int columns, char* out, size_t size);

// "1:02  order 3/20  pattern 5": where an order position started being heard.
int xm_order_line(const XmSong& song, const XmPlayView& view, char* out, size_t size);
