// The director's row tracking: which frames hand a row's cells to the scene events.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "intro/music_tracking.h"
#include "music/xm_block_ring.h"
#include "music/xm_file_io.h"
#include "music/xm_load.h"
#include "scene/triggers.h"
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

// The road of the demo's events: the embedded module mixed block by block, each block's
// record read back as the director reads the block being heard, new rows handed to the
// scene's trigger table. The light shafts, the orbits and the glow each start once, in
// that order, after the first pulses; the pulses keep coming.
TEST(MusicTracking, TheDemoModuleFiresEveryEventOnce) {
  xm_set_file_io(res_stream_open, res_stream_close, res_stream_read, res_stream_seek,
                 res_stream_tell);
  XmSong* song = xm_load(142);
  ASSERT_NE(song, nullptr);
  auto ring = std::make_unique<XmBlockRing>();
  xm_ring_start(ring.get(), song);
  MusicTracking m;
  std::map<SceneEvent, std::vector<double>> fired;  // seconds heard
  const int blocks = 100 * kXmOutputRate / kXmBlockFrames;
  for (int b = 0; b < blocks; ++b) {
    const int32_t index = ring->mix_index;
    xm_fill_block(ring.get());
    const XmBlockPosition p = xm_block_position(*ring, index);
    const XmNote* cells = music_tracking_update(&m, song, p.order, p.row);
    SceneEvent events[kTriggerRuleCount];
    const int n = matchTriggers(cells, song->channels, events);
    for (int i = 0; i < n; ++i)
      fired[events[i]].push_back(static_cast<double>(b) * kXmBlockFrames / kXmOutputRate);
  }
  xm_free(song);
  ASSERT_EQ(fired[SceneEvent::StartLightShafts].size(), 1u);
  ASSERT_EQ(fired[SceneEvent::OpenOrbits].size(), 1u);
  ASSERT_EQ(fired[SceneEvent::StartSunGlow].size(), 1u);
  ASSERT_GT(fired[SceneEvent::PulseLightShafts].size(), 10u);
  EXPECT_LT(fired[SceneEvent::PulseLightShafts][0], fired[SceneEvent::StartLightShafts][0]);
  EXPECT_LT(fired[SceneEvent::StartLightShafts][0], fired[SceneEvent::OpenOrbits][0]);
  EXPECT_LT(fired[SceneEvent::OpenOrbits][0], fired[SceneEvent::StartSunGlow][0]);
}

}  // namespace
