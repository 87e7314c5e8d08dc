// The seek and the row timeline driven with hostile order positions and times.
//
// A seek from the song's start must land where one pass of the row timeline first
// enters the same order position (or, for one the pass never enters, at the pass's
// end): the two walk the sequencer alike, and the command-line player's song time rests
// on the one agreeing with the other. An order position outside the song moves nothing.
#include <cstring>
#include <vector>

#include "music/xm_seek.h"
#include "music/xm_timeline.h"
#include "xm_fuzz.h"

namespace {

bool same_place(const XmPlayState& a, const XmPlayState& b) {
  return a.order == b.order && a.row == b.row && a.tick == b.tick && a.next_order == b.next_order &&
         a.next_row == b.next_row;
}

// Seeks to `order` from where the player stands; returns the song time walked over.
int64_t seek(XmSong* song, XmPlayer* p, int64_t order) {
  const XmPlayState before = p->state;
  const int32_t target = order < INT32_MIN || order > INT32_MAX ? -1 : static_cast<int32_t>(order);
  const int64_t frames = xm_player_seek(p, target);
  if (target < 0 || target >= song->song_length) {
    fuzz_check(frames == -1 && same_place(before, p->state));
    return 0;
  }
  fuzz_check(frames >= 0);
  for (const XmVoice& v : p->voices) fuzz_check(v.sample == nullptr);
  xm_tick(p);  // the row tick that enters the position sought
  fuzz_check(p->state.order == target);
  return frames;
}

std::vector<int64_t> orders_to_try(const XmSong& song) {
  std::vector<int64_t> orders(std::begin(kHostileValues), std::end(kHostileValues));
  const int64_t n = song.song_length;
  for (int64_t o : {n - 1, n, n + 1, -n, int64_t{song.restart_position}}) orders.push_back(o);
  return orders;
}

}  // namespace

void fuzz_walk_pass(XmSong* song, FuzzPass* pass) {
  for (int64_t& f : pass->first) f = -1;
  pass->length = xm_row_timeline(
      song, -1,
      [&](const XmRowStart& r) {
        fuzz_check(r.order >= 0 && r.order < song->song_length && r.row >= 0);
        fuzz_check(r.row < song->patterns[static_cast<size_t>(r.pattern)].rows);
        if (pass->first[r.order] < 0) pass->first[r.order] = r.frame;
      },
      kFuzzPassLimit);
  pass->cut = pass->length >= kFuzzPassLimit;
}

int64_t fuzz_seek_cost(const FuzzPass& pass, int64_t order) {
  if (pass.first[order] >= 0) return pass.first[order];
  return pass.cut ? -1 : pass.length;
}

void fuzz_seeks(XmSong* song, XmPlayer* player, const FuzzPass& pass) {
  int64_t spent = pass.length;
  // From the start: where the pass says (a seek from the start walks as far as that).
  for (int64_t order : orders_to_try(*song)) {
    const bool inside = order >= 0 && order < song->song_length;
    const int64_t cost = inside ? fuzz_seek_cost(pass, order) : 0;
    if (cost < 0 || spent + cost > kFuzzWalkBudget) continue;
    xm_player_start(player, song);
    const int64_t frames = seek(song, player, order);
    if (inside) fuzz_check(frames == cost);
    spent += frames;
  }
  // Then on from wherever the last one left off, with a few ticks and a mixed block
  // between; a seek from anywhere walks at most about a pass.
  xm_player_start(player, song);
  for (int64_t order : orders_to_try(*song)) {
    if (pass.cut || spent + pass.length > kFuzzWalkBudget) break;
    spent += seek(song, player, order);
    for (int i = 0; i < 3; ++i) xm_tick(player);
    fuzz_check_voices(*player);
    fuzz_mix_block(*player);
  }
  // The timeline to hostile times: below 0 is one pass (walked above); the walk to a
  // time costs that time, so those past the budget are left to the output stage's clock.
  for (int64_t t : kHostileValues) {
    if (t < 0 || spent + t > kFuzzWalkBudget) continue;
    int64_t last = -1;
    const int64_t end = xm_row_timeline(song, t, [&](const XmRowStart& r) {
      fuzz_check(r.frame > last && r.frame < t);
      last = r.frame;
    });
    fuzz_check(end >= t);
    spent += t;
  }
}
