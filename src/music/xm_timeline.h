// The row timeline of a song: where each row starts in the 44100 Hz output, found by
// running the sequencer alone (no mixing). Used by the command-line tool and the tests.
#pragma once
#include <cstdint>
#include <functional>

#include "music/xm_player.h"  // kXmOutputRate
#include "music/xm_song.h"

struct XmRowStart {
  int64_t frame;  // first output frame of the row's first tick
  int32_t order;
  int32_t pattern;
  int32_t row;
};

// One pass lasts until the order position first enters one it has already left (the
// song's end or a backward jump); endless pattern loops stop at this many seconds.
inline constexpr int64_t kXmPassLimitSeconds = 3600;

inline constexpr int64_t kXmPassLimitFrames = kXmPassLimitSeconds * kXmOutputRate;

// Calls `visit` for every row start, from the start of the song, until the end of one
// pass (max_frames < 0) or while the row starts before frame `max_frames`. The song's
// E5 finetune writes happen as in playback. Returns the frame at which it stopped: for
// one pass, the pass's length in frames. A pass stops at `pass_limit` frames at the
// latest (a caller on a budget, such as the fuzz target, sets a shorter one).
int64_t xm_row_timeline(XmSong* song, int64_t max_frames,
                        const std::function<void(const XmRowStart&)>& visit,
                        int64_t pass_limit = kXmPassLimitFrames);
