#include "music/xm_seek.h"

#include "music/xm_timeline.h"  // kXmPassLimitFrames

namespace {

// The order position the next row tick enters.
int32_t next_order(const XmPlayState& s) { return s.next_order >= 0 ? s.next_order : s.order; }

}  // namespace

int64_t xm_player_seek(XmPlayer* p, int32_t order) {
  XmPlayState& s = p->state;
  if (order < 0 || order >= p->song->song_length) return -1;
  bool visited[kXmOrderTableSize] = {};
  visited[s.order] = true;
  const int64_t limit = kXmPassLimitFrames;  // endless pattern loops
  int64_t frames = 0;
  bool reached = false;
  while (frames < limit) {
    if (s.tick == 0) {
      const int32_t next = next_order(s);
      if (next == order) {
        reached = true;
        break;
      }
      // A jump or the song's end back to an order position already entered: the pass
      // is over (as the row timeline counts it).
      if (s.next_order >= 0 && visited[s.next_order]) break;
      visited[next] = true;
    }
    xm_tick(p);
    frames += s.samples_per_tick;
  }
  if (!reached) {
    s.tick = 0;
    s.pattern_delay = 0;
    s.next_order = order;
    s.next_row = 0;
  }
  s.samples_left = 0;  // the next block starts with the row tick
  for (XmVoice& v : p->voices) v.sample = nullptr;
  return frames;
}
