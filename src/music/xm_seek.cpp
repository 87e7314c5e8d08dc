#include "music/xm_seek.h"

#include <memory>

#include "music/xm_timeline.h"  // kXmPassLimitFrames

namespace {

// The order position the next row tick enters.
int32_t next_order(const XmPlayState& s) { return s.next_order >= 0 ? s.next_order : s.order; }

// Runs the sequencer from the player's state up to the row tick that enters order
// position `target` (true, `*frames` passed over), or over the rest of the pass (false).
// `entered(order, frames)` hears of each row tick entering an order position not
// entered before, before it runs.
template <typename Entered>
bool run_to_order(XmPlayer* p, int32_t target, int64_t* frames, Entered entered) {
  XmPlayState& s = p->state;
  bool visited[kXmOrderTableSize] = {};
  visited[s.order] = true;
  const int64_t limit = kXmPassLimitFrames;  // endless pattern loops
  *frames = 0;
  while (*frames < limit) {
    if (s.tick == 0) {
      const int32_t next = next_order(s);
      if (next == target) return true;
      // A jump or the song's end back to an order position already entered: the pass
      // is over (as the row timeline counts it).
      if (s.next_order >= 0 && visited[s.next_order]) break;
      if (!visited[next]) entered(next, *frames);
      visited[next] = true;
    }
    xm_tick(p);
    *frames += s.samples_per_tick;
  }
  return false;
}

// Where a seek leaves the player: the next block starts with the row tick, the voices
// silent.
void settle(XmPlayer* p) {
  p->state.samples_left = 0;
  for (XmVoice& v : p->voices) v.sample = nullptr;
}

}  // namespace

int64_t xm_player_seek(XmPlayer* p, int32_t order) {
  XmPlayState& s = p->state;
  if (order < 0 || order >= p->song->song_length) return -1;
  int64_t frames = 0;
  if (!run_to_order(p, order, &frames, [](int32_t, int64_t) {})) {
    s.tick = 0;
    s.pattern_delay = 0;
    s.next_order = order;
    s.next_row = 0;
  }
  settle(p);
  return frames;
}

void xm_player_seek_each(const XmPlayer& start, const std::function<void(int32_t, const XmPlayer&, int64_t)>& visit) {
  auto run = std::make_unique<XmPlayer>(start);
  auto seeked = std::make_unique<XmPlayer>();
  int64_t frames = 0;
  run_to_order(run.get(), -1, &frames, [&](int32_t order, int64_t at) {
    *seeked = *run;
    settle(seeked.get());
    visit(order, *seeked, at);
  });
}
