#include <algorithm>  // std::min

#include "music/xm_player.h"
#include "music/xm_timeline.h"
#include "xm_commands.h"

int64_t xm_duration_frames(XmSong* song, double seconds) {
  if (seconds >= 0) return static_cast<int64_t>(seconds * kXmOutputRate);
  // One pass, but an endless pattern loop should not fill the disk.
  return std::min<int64_t>(xm_row_timeline(song, -1, [](const XmRowStart&) {}),
                           kXmDefaultMaxSeconds * kXmOutputRate);
}
