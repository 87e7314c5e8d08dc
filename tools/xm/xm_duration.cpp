// How long a song plays: one pass as the row timeline counts it, and each repeat after
// it the stretch from where the song's end goes back to (its restart position, or the
// order a backward jump names) to the end of the pass.
#include <algorithm>  // std::min
#include <map>
#include <utility>

#include "music/xm_player.h"
#include "music/xm_timeline.h"
#include "xm_commands.h"

namespace {

// Frames of one loop of the song after its first pass: the pass's length less where the
// row that follows the pass first started. The whole pass when that row is not found.
int64_t loop_frames(XmSong* song, int64_t pass) {
  std::map<std::pair<int32_t, int32_t>, int64_t> first_start;
  int64_t again = -1;
  xm_row_timeline(song, pass + 1, [&](const XmRowStart& r) {
    if (r.frame < pass) {
      first_start.emplace(std::make_pair(r.order, r.row), r.frame);
    } else if (again < 0) {
      const auto seen = first_start.find({r.order, r.row});
      again = seen != first_start.end() ? seen->second : 0;
    }
  });
  return again > 0 && again < pass ? pass - again : pass;
}

}  // namespace

int64_t xm_end_frame(XmSong* song, const XmSpan& span) {
  const int64_t most = kXmMaxSeconds * kXmOutputRate;
  if (span.seconds >= 0) return span.start + static_cast<int64_t>(span.seconds * kXmOutputRate);
  if (span.repeat == kXmEndless) return kXmNoEnd;
  // One pass, but an endless pattern loop should not fill the disk.
  const int64_t pass = std::min<int64_t>(xm_row_timeline(song, -1, [](const XmRowStart&) {}),
                                         kXmDefaultMaxSeconds * kXmOutputRate);
  if (span.repeat <= 0) return pass;
  return std::min(most, pass + span.repeat * loop_frames(song, pass));
}
