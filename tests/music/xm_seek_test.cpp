// Starting at an order position: the sequencer runs there without mixing, so the jump
// lands with the tempo the song has set by then, at the song time the row timeline
// gives; an order position a pass never enters is gone to directly; nothing triggered
// before the jump sounds; an order position outside the song is refused.
#include <gtest/gtest.h>

#include <cstdint>

#include "music/xm_seek.h"
#include "music/xm_timeline.h"
#include "xm_test_song.h"

namespace {

constexpr uint8_t kSpeed = 0x0F;  // F: speed below 32, BPM from 32
constexpr uint8_t kJump = 0x0B;   // B: to an order position

// Where order position `order` first starts, by the row timeline; -1 if never.
int64_t timeline_start(XmSong* song, int32_t order) {
  int64_t at = -1;
  xm_row_timeline(song, -1, [&](const XmRowStart& r) {
    if (at < 0 && r.order == order) at = r.frame;
  });
  return at;
}

// Three 8-row patterns; the first sets speed 3 and 150 BPM and starts a note.
struct ThreeOrders {
  TestSong t{2, {8, 8, 8}};
  ThreeOrders() {
    t.add_instrument(SampleDesc{.length = 64, .loop_start = 0, .loop_length = 64});
    t.set(0, 0, 0, note(49, 1, 0, kSpeed, 3));
    t.set(0, 0, 1, fx(kSpeed, 150));
  }
};

TEST(XmSeek, LandsWithTheSongsTempoAtItsTime) {
  for (int32_t order : {1, 2}) {
    SCOPED_TRACE(order);
    ThreeOrders s;
    const int64_t want = timeline_start(&s.t.song(), order);
    XmPlayer& p = s.t.start();
    EXPECT_EQ(xm_player_seek(&p, order), want);
    EXPECT_EQ(p.state.speed, 3);
    EXPECT_EQ(p.state.samples_per_tick, xm_samples_per_tick(150));
    for (const XmVoice& v : p.voices) EXPECT_EQ(v.sample, nullptr) << "voice " << v.index;
    s.t.ticks(1);
    EXPECT_EQ(p.state.order, order);
    EXPECT_EQ(p.state.row, 0);
  }
}

TEST(XmSeek, GoesDirectlyWhereNoPassEnters) {
  ThreeOrders s;
  s.t.set(0, 7, 1, fx(kJump, 2));  // order 1 is skipped
  ASSERT_EQ(timeline_start(&s.t.song(), 1), -1);
  XmPlayer& p = s.t.start();
  const int64_t passed = xm_player_seek(&p, 1);
  EXPECT_EQ(passed, xm_row_timeline(&s.t.song(), -1, [](const XmRowStart&) {})) << "one pass";
  s.t.ticks(1);
  EXPECT_EQ(p.state.order, 1);
  EXPECT_EQ(p.state.row, 0);
  EXPECT_EQ(p.state.speed, 3) << "with the state the pass left";
}

// Orders outside the song (the hostile ends of the range among them) are refused and
// leave the player where it was.
TEST(XmSeek, OrdersOutsideTheSongMoveNothing) {
  ThreeOrders s;
  XmPlayer& p = s.t.start();
  s.t.ticks(5);
  const XmPlayState before = p.state;
  for (int32_t order : {3, 256, INT32_MAX, -1, INT32_MIN}) {
    SCOPED_TRACE(order);
    EXPECT_EQ(xm_player_seek(&p, order), -1);
    EXPECT_EQ(p.state.order, before.order);
    EXPECT_EQ(p.state.row, before.row);
    EXPECT_EQ(p.state.tick, before.tick);
    EXPECT_EQ(p.state.next_order, before.next_order);
  }
}

}  // namespace
