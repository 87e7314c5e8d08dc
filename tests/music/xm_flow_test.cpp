// Tick timing and the walk through orders and rows: speed, BPM, pattern delay, jumps,
// breaks, pattern loops and the song's wrap to its restart position.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "music/xm_effects.h"
#include "music/xm_timeline.h"
#include "xm_test_song.h"

namespace {

using Position = std::pair<int, int>;  // order, row

// The (order, row) of every row start over the first `count` rows.
std::vector<Position> row_starts(TestSong& t, int count) {
  XmPlayer& p = t.start();
  std::vector<Position> out;
  while (static_cast<int>(out.size()) < count) {
    // The tick counter is read before xm_tick, so a tick that begins at 0 counts as a row tick;
    // the order and row are read after it, once that tick has moved the player onto the row it
    // plays.
    bool row_tick = p.state.tick == 0;
    xm_tick(&p);
    if (row_tick) out.emplace_back(p.state.order, p.state.row);
  }
  return out;
}

TEST(XmTiming, SamplesPerTick) {
  // Each pair is a BPM and the samples per tick the player must use; BPM 0 is included and still
  // gives a finite count.
  const std::pair<int, int> cases[] = {{125, 882}, {126, 874}, {32, 3445}, {255, 432},
                                       {49, 2249}, {63, 1749}, {98, 1124}, {0, 110249}};
  for (auto [bpm, samples] : cases) EXPECT_EQ(xm_samples_per_tick(bpm), samples) << bpm;
}

TEST(XmTiming, SpeedAndTempoEffects) {
  TestSong t(1, {8});
  t.set(0, 0, 0, fx(kXmSpeed, 0x1F));
  t.set(0, 1, 0, fx(kXmSpeed, 0x20));
  t.set(0, 2, 0, fx(kXmSpeed, 0x00));
  XmPlayer& p = t.start();
  // F1F's parameter is below 0x20, so it sets the speed: row 0 lasts 31 ticks from its first tick
  // on.
  t.ticks(1);
  EXPECT_EQ(p.state.speed, 31);
  // Thirty more ticks end row 0; tick 0 now means the next tick starts a row.
  t.ticks(30);
  EXPECT_EQ(p.state.tick, 0);
  t.ticks(1);
  EXPECT_EQ(p.state.row, 1);
  EXPECT_EQ(p.state.samples_per_tick, 3445);  // F20: 32 BPM
  // Row 1 still runs 31 ticks, because F20 changed only the tempo.
  t.ticks(30);
  // F00: every tick starts a row.
  for (int row = 2; row < 6; ++row) {
    t.ticks(1);
    EXPECT_EQ(p.state.row, row);
    EXPECT_EQ(p.state.tick, 0);
  }
}

TEST(XmTiming, PatternDelayStretchesTheRowAndArpeggioKeepsCounting) {
  TestSong t(2, {4});
  t.add_instrument();
  t.set(0, 0, 0, note(49, 1, 0, kXmArpeggio, 0x47));
  t.set(0, 0, 1, fx(kXmExtended, 0xE2));
  XmPlayer& p = t.start();
  int row_ticks = 0;
  do {
    t.ticks(1);
    ++row_ticks;
    int tick = row_ticks - 1;
    // Arpeggio 047 adds 0, 4 and 7 semitones at 64 period units each, keyed to the tick count over
    // the whole stretched row rather than restarting every 6 ticks; tick 7, for example, gives 7 %
    // 3 = 1, an offset of 256.
    int expected = tick % 3 == 1 ? 4 * 64 : tick % 3 == 2 ? 7 * 64 : 0;
    EXPECT_EQ(t.channel(0).period_offset, expected) << "tick " << tick;
  } while (p.state.tick != 0);
  // E2 plays the row twice more, so 3 × 6 ticks at the song's default speed.
  EXPECT_EQ(row_ticks, 18);
}

TEST(XmTiming, HugePatternDelayIsBounded) {
  TestSong t(1, {4});
  t.set(0, 0, 0, fx(kXmSpeed, 31));
  t.set(0, 1, 0, fx(kXmExtended, 0xEF));
  XmPlayer& p = t.start();
  // These ticks play out row 0, so the next tick is row 1's first.
  t.ticks(31);
  int ticks = 0;
  do {
    t.ticks(1);
    ++ticks;
  } while (p.state.tick != 0);
  // EEF repeats the row 15 more times, so it lasts 16 × 31 ticks, and play then goes on to row 2.
  EXPECT_EQ(ticks, 31 * 16);
  EXPECT_EQ(p.state.next_row, 2);
}

// expected is a run that must appear somewhere among the first 40 row starts, not necessarily at
// the start.
struct FlowCase {
  const char* name;
  std::vector<int> pattern_rows;
  int restart;
  std::vector<std::pair<std::pair<int, int>, XmNote>> cells;  // (pattern, row) in channel 0/1
  std::vector<Position> expected;
};

TEST(XmFlow, OrdersAndRows) {
  // D10's parameter reads as row 10, as the first case's expected 2:10 shows.
  XmNote b2 = fx(kXmPositionJump, 2), d10 = fx(kXmPatternBreak, 0x10);
  const FlowCase cases[] = {
      {"B then D goes to the B order at the D row",
       {4, 4, 16},
       0,
       {{{0, 1}, b2}, {{0, 1}, d10}},
       {{0, 0}, {0, 1}, {2, 10}, {2, 11}}},
      {"D then B goes to the B order at row 0",
       {4, 4, 16},
       0,
       {{{0, 1}, d10}, {{0, 1}, b2}},
       {{0, 0}, {0, 1}, {2, 0}}},
      {"D in the last order entry goes to order 0",
       {4, 4},
       1,
       {{{1, 1}, fx(kXmPatternBreak, 0x02)}},
       {{0, 3}, {1, 0}, {1, 1}, {0, 2}}},
      {"the song wraps to the restart position",
       {2, 2, 2},
       1,
       {},
       {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {1, 0}}},
      {"32 rows then 128", {32, 128}, 0, {}, {{0, 31}, {1, 0}}},
      {"a break past the next pattern's rows lands on row 0",
       {8, 4},
       0,
       {{{0, 0}, fx(kXmPatternBreak, 0x06)}},
       {{0, 0}, {1, 0}, {1, 1}}},
      {"a break above row 63 is row 0", {4, 80}, 0, {{{0, 0}, fx(kXmPatternBreak, 0x70)}}, {{0, 0}, {1, 0}}},
      {"a jump beyond the song is order 0",
       {2, 2},
       0,
       {{{0, 1}, fx(kXmPositionJump, 9)}},
       {{0, 1}, {0, 0}, {0, 1}}},
      {"E60 on row 4, E62 on row 7",
       {12},
       0,
       {{{0, 4}, fx(kXmExtended, 0x60)}, {{0, 7}, fx(kXmExtended, 0x62)}},
       {{0, 3},
        {0, 4},
        {0, 5},
        {0, 6},
        {0, 7},
        {0, 4},
        {0, 5},
        {0, 6},
        {0, 7},
        {0, 4},
        {0, 5},
        {0, 6},
        {0, 7},
        {0, 8}}},
  };
  for (const FlowCase& c : cases) {
    TestSong t(2, {});
    for (int rows : c.pattern_rows) {
      XmPattern p;
      p.rows = rows;
      p.cells.assign(static_cast<size_t>(rows * 2), XmNote{});
      // Each pattern gets its own order entry, so order i plays pattern i.
      t.song().orders[t.song().pattern_count++] = static_cast<uint8_t>(t.song().patterns.size());
      t.song().patterns.push_back(p);
    }
    t.song().song_length = static_cast<int16_t>(t.song().pattern_count);
    t.song().restart_position = static_cast<int16_t>(c.restart);
    int channel = 0;
    std::pair<int, int> last{-1, -1};
    for (const auto& [where, cell] : c.cells) {
      // Consecutive entries with the same (pattern, row) go to the next channel, so B and D can
      // share a row and their order decides the outcome.
      channel = where == last ? channel + 1 : 0;
      last = where;
      t.set(where.first, where.second, channel, cell);
    }
    std::vector<Position> got = row_starts(t, 40);
    // Find the expected run in the row starts.
    auto it = std::search(got.begin(), got.end(), c.expected.begin(), c.expected.end());
    std::string seen;
    for (auto [o, r] : got) seen += " " + std::to_string(o) + ":" + std::to_string(r);
    EXPECT_NE(it, got.end()) << c.name << "; row starts:" << seen;
  }
}

// With speed 0 each tick starts a row, so the one 4-row order repeats as 0, 1, 2, 3, 0, 1.
TEST(XmFlow, SpeedZeroMakesEveryTickARowTick) {
  TestSong t(1, {4});
  t.song().default_tempo = 0;
  XmPlayer& p = t.start();
  for (int i = 0; i < 6; ++i) {
    t.ticks(1);
    EXPECT_EQ(p.state.row, i % 4);
    EXPECT_EQ(p.state.tick, 0);
  }
}

TEST(XmTimeline, OnePassEndsWhenAnOrderIsEnteredAgain) {
  TestSong t(1, {2, 3, 2});
  // E61 repeats rows 0 and 1 of order 0 once before the song moves on, giving the first four
  // expected starts.
  t.set(0, 1, 0, fx(kXmExtended, 0x61));  // a loop stays in its order
  t.set(2, 1, 0, fx(kXmPositionJump, 1));
  t.song().default_bpm = 126;
  std::vector<XmRowStart> rows;
  // Order 2's B01 re-enters order 1, which ends the pass, so the timeline holds nine row starts.
  xm_row_timeline(&t.song(), -1, [&](const XmRowStart& r) { rows.push_back(r); });
  std::vector<Position> got;
  for (const XmRowStart& r : rows) got.emplace_back(r.order, r.row);
  EXPECT_EQ(got,
            (std::vector<Position>{{0, 0}, {0, 1}, {0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}}));
  // 126 BPM: 874 frames a tick, 6 ticks a row.
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].frame, static_cast<int64_t>(i) * 6 * 874);
}

TEST(XmTimeline, APassStopsAtTheLimitGiven) {
  // At the default 125 BPM a tick is 882 frames, and 6 ticks make 5292.
  TestSong t(1, {64});  // one pass is 64 rows of 5292 frames
  std::vector<XmRowStart> rows;
  const int64_t limit = 5292 * 3 + 1;
  const int64_t end = xm_row_timeline(&t.song(), -1, [&](const XmRowStart& r) { rows.push_back(r); }, limit);
  EXPECT_EQ(rows.size(), 4u);  // 0, 5292, 10584, 15876
  // The limit is 15877; ticks fall every 882 frames, so the first at or past it is 15876 + 882 =
  // 16758.
  EXPECT_EQ(end, 15876 + 882) << "the first tick at or past the limit";
  EXPECT_EQ(xm_row_timeline(&t.song(), -1, [](const XmRowStart&) {}), 64 * 5292) << "by default the whole pass";
}

TEST(XmTimeline, SecondsBoundTheRowStarts) {
  TestSong t(1, {4});
  std::vector<XmRowStart> rows;
  // The bound 15877 admits the row start at 15876 but not the next at 21168.
  xm_row_timeline(&t.song(), 5292 * 3 + 1, [&](const XmRowStart& r) { rows.push_back(r); });
  ASSERT_EQ(rows.size(), 4u);  // 0, 5292, 10584, 15876
  EXPECT_EQ(rows.back().frame, 15876);
  EXPECT_EQ(rows.back().pattern, 0);
}

}  // namespace
