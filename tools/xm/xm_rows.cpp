/*
 * Prints each row start as frame, order, pattern and row, for the first `seconds` of the song, or
 * for all of it when negative.
 */
#include <cstdio>

#include "music/xm_player.h"
#include "music/xm_timeline.h"
#include "xm_commands.h"

int xm_rows_command(XmSong* song, double seconds) {
  int64_t max_frames = seconds < 0 ? -1 : static_cast<int64_t>(seconds * kXmOutputRate);
  xm_row_timeline(song, max_frames, [](const XmRowStart& r) {
    std::printf("%lld %d %d %d\n", static_cast<long long>(r.frame), r.order, r.pattern, r.row);
  });
  return 0;
}
