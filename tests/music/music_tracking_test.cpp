// The director's row tracking: which frames hand a row's cells to the scene events.
#include <gtest/gtest.h>

#include "intro/music_tracking.h"
#include "xm_test_song.h"

namespace {

TEST(MusicTracking, OnlyAChangeOfTheRowNumberIsANewRow) {
  TestSong t(3, {8, 4});
  t.song().orders[0] = 1;  // order 0 plays pattern 1, order 1 pattern 0
  t.song().orders[1] = 0;
  struct Frame {
    int32_t order, row;
    bool fires;
    const char* why;
  };
  const Frame frames[] = {
      {0, 0, true, "the first frame's row is new"},
      {0, 0, false, "a row that lasts several frames fires once"},
      {0, 1, true, "next row"},
      {0, 3, true, "a row skipped between two frames never fires"},
      {1, 3, false, "another pattern, but the same row number"},
      {1, 4, true, "next row of the new pattern"},
      {1, 4, false, "still row 4"},
  };
  MusicTracking m;
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.why);
    const XmNote* cells = music_tracking_update(&m, &t.song(), f.order, f.row);
    ASSERT_EQ(cells != nullptr, f.fires);
    const int pattern = t.song().orders[f.order];
    EXPECT_EQ(m.pattern, pattern);
    if (cells != nullptr) {
      EXPECT_EQ(cells, &t.cell(pattern, f.row, 0));
    }
  }
}

TEST(MusicTracking, WithoutASongNothingIsTrackedOrFired) {
  MusicTracking m;
  for (int row = 0; row < 3; ++row) EXPECT_EQ(music_tracking_update(&m, nullptr, 0, row), nullptr);
  EXPECT_EQ(m.row, -1);
  EXPECT_EQ(m.pattern, -1);
}

TEST(MusicTracking, ARowOutsideThePatternFiresNothing) {
  TestSong t(2, {4});
  MusicTracking m;
  EXPECT_EQ(music_tracking_update(&m, &t.song(), 0, 200), nullptr);
}

}  // namespace
