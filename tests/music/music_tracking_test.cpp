// The director's row tracking: which frames hand a row's cells to the scene events.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "intro/music_tracking.h"
#include "music/xm_block_ring.h"
#include "music/xm_file_io.h"
#include "music/xm_load.h"
#include "music/xm_mixer.h"
#include "music/xm_output.h"
#include "platform/clock.h"
#include "platform/wave_out.h"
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
  xm_set_file_io(res_stream_open, res_stream_close, res_stream_read, res_stream_seek, res_stream_tell);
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

// The director's road at low and high frame rates: the embedded module played on the
// virtual clock, each frame taking the records of every block heard since the frame
// before. At 1 and 2 frames per second a cue row (0.12 s) mostly starts and ends
// between two frames; it must fire all the same, once, in the order of a frame per
// block, in the frame that follows the block where it was heard.
class DemoModuleAtFrameRate : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    xm_set_file_io(res_stream_open, res_stream_close, res_stream_read, res_stream_seek, res_stream_tell);
    song_ = xm_load(142);
    ASSERT_NE(song_, nullptr);
    clock_use_virtual(0);
    wave_out_use_offline("/dev/null");  // the sound is not looked at
    xm_output_set_pacing(XmPacing::kCallerSteps);
  }
  void TearDown() override {
    xm_free(song_);
    clock_use_real();
    wave_out_use_device();
    xm_output_set_pacing(XmPacing::kAudioThread);
  }
  struct Fired {
    SceneEvent event;
    double seconds;  // when it fired
    bool operator==(const Fired& o) const { return event == o.event; }
  };
  // The events of the first `seconds` of the song at `fps` frames per second.
  std::vector<Fired> play(int fps, double seconds) {
    std::vector<Fired> fired;
    clock_set_virtual(0);
    EXPECT_TRUE(xm_play(song_));
    MusicTracking m;
    XmBlockPosition heard[kXmHeardBlocksKept];
    for (int frame = 0; frame <= seconds * fps; ++frame) {
      clock_set_virtual(static_cast<uint32_t>(frame * 1000 / fps));
      xm_output_step();
      const int32_t n = xm_get_heard_positions(song_, &m.next_block, heard, kXmHeardBlocksKept);
      for (int32_t i = 0; i < n; ++i) {
        SceneEvent events[kTriggerRuleCount];
        const int count = matchTriggers(music_tracking_update(&m, song_, heard[i].order, heard[i].row),
                                        song_->channels, events);
        for (int e = 0; e < count; ++e) fired.push_back({events[e], static_cast<double>(frame) / fps});
      }
    }
    xm_stop(song_);
    return fired;
  }
  XmSong* song_ = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Fps, DemoModuleAtFrameRate, ::testing::Values(1, 2, 60));

TEST_P(DemoModuleAtFrameRate, EveryCueFiresOnceInOrder) {
  const int fps = GetParam();
  // A frame per block (50 per second) sees every record: the reference.
  const std::vector<Fired> reference = play(50, 80.0);
  const std::vector<Fired> fired = play(fps, 80.0);
  EXPECT_EQ(fired, reference);
  ASSERT_EQ(fired.size(), reference.size());
  for (size_t i = 0; i < fired.size(); ++i) {
    EXPECT_GE(fired[i].seconds, reference[i].seconds - 0.021) << i;
    EXPECT_LT(fired[i].seconds, reference[i].seconds + 1.0 / fps) << i;
  }
  int cues = 0;
  for (const Fired& f : fired) cues += f.event != SceneEvent::PulseLightShafts;
  EXPECT_EQ(cues, 3) << "light shafts, orbits and glow, once each";
}

}  // namespace
