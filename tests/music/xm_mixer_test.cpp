// The mixer on voices and songs built in code: frame counts and values at known
// increments, loop and ping-pong boundaries, gain ramps, stereo placement, tick/block
// alignment and the 16-bit conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "music/xm_block_ring.h"
#include "music/xm_mix_voice.h"  // xm_mix_allow_avx2
#include "music/xm_mixer.h"
#include "xm_test_song.h"

namespace {

constexpr int64_t kOne = int64_t{1} << 32;

// A sample whose frame i holds i * 10, so interpolated values are easy to predict.
XmSample ramp_sample(uint32_t length, XmLoopKind kind = XmLoopKind::None, uint32_t loop_start = 0,
                     uint32_t loop_length = 0) {
  XmSample s;
  s.length = length;
  s.loop_kind = kind;
  s.loop_start = kind == XmLoopKind::None ? 0 : loop_start;
  s.loop_length = kind == XmLoopKind::None ? length : loop_length;
  s.data.assign(length + 8, 0);
  for (uint32_t i = 0; i < length; ++i) s.data[i] = static_cast<int16_t>(i * 10);
  uint32_t end = s.loop_start + s.loop_length;
  if (kind == XmLoopKind::Forward) s.data[end] = s.data[s.loop_start];
  if (kind == XmLoopKind::PingPong) s.data[end] = s.data[end - 1];
  return s;
}

XmSample constant_sample(uint32_t length, int16_t value) {
  XmSample s = ramp_sample(length, XmLoopKind::Forward, 0, length);
  std::fill(s.data.begin(), s.data.begin() + length + 1, value);
  return s;
}

// A player with one voice on `sample`, fully left, at full gain already (no ramp).
struct OneVoice {
  std::unique_ptr<XmPlayer> player = std::make_unique<XmPlayer>();
  XmVoice& v = player->voices[0];

  OneVoice(const XmSample* sample, double increment, int32_t left = 255, int32_t right = 0) {
    v.sample = sample;
    v.direction = kXmForward;
    set_increment(increment);
    v.left_target = v.ramp_left_target = left;
    v.right_target = v.ramp_right_target = right;
    v.left_gain = left * 256;
    v.right_gain = right * 256;
  }
  void set_increment(double increment) {
    auto fixed = static_cast<int64_t>(increment * static_cast<double>(kOne));
    v.increment = static_cast<int32_t>(fixed >> 32);
    v.increment_fraction = static_cast<uint32_t>(fixed);
  }
  void place(double position) {
    auto fixed = static_cast<int64_t>(position * static_cast<double>(kOne));
    v.position = static_cast<int32_t>(fixed >> 32);
    v.fraction = static_cast<uint32_t>(fixed);
  }
  double position() const { return v.position + v.fraction / static_cast<double>(kOne); }
  std::vector<float> mix(int frames) {
    std::vector<float> out(static_cast<size_t>(2 * frames), 0.0f);
    xm_mix(player.get(), out.data(), frames);
    return out;
  }
};

TEST(XmMixerPlayback, UnitIncrementPlaysEachFrameOnceAndStops) {
  XmSample s = ramp_sample(100);
  OneVoice one(&s, 1.0);
  std::vector<float> out = one.mix(120);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(out[2 * i], i * 10.0f) << "frame " << i;
  for (int i = 100; i < 120; ++i) ASSERT_EQ(out[2 * i], 0.0f) << "nothing after the end";
  for (int i = 0; i < 120; ++i) ASSERT_EQ(out[2 * i + 1], 0.0f) << "right stays silent";
  EXPECT_EQ(one.v.sample, nullptr);
  EXPECT_EQ(one.v.position, 0);
}

TEST(XmMixerPlayback, HalfIncrementInterpolatesTowardsTheZeroAfterTheData) {
  XmSample s = ramp_sample(10);
  OneVoice one(&s, 0.5);
  std::vector<float> out = one.mix(25);
  for (int i = 0; i < 20; ++i)
    ASSERT_FLOAT_EQ(out[2 * i], i * 5.0f < 90 ? i * 5.0f : 90.0f * (1.0f - (i - 18) * 0.5f)) << i;
  EXPECT_FLOAT_EQ(out[2 * 19], 45.0f) << "halfway from frame 9 (90) to the zero frame";
  EXPECT_EQ(out[2 * 20], 0.0f);
  EXPECT_EQ(one.v.sample, nullptr) << "stops after 20 frames";
}

TEST(XmMixerPlayback, EmptySampleStopsOnItsFirstPass) {
  OneVoice one(xm_empty_sample(), 1.0);
  std::vector<float> out = one.mix(16);
  EXPECT_EQ(one.v.sample, nullptr);
  for (float f : out) EXPECT_EQ(f, 0.0f);
}

TEST(XmMixerLoops, ForwardLoopWrapsKeepingTheFraction) {
  XmSample s = ramp_sample(200, XmLoopKind::Forward, 50, 100);
  OneVoice one(&s, 3.0);
  one.place(148.25);
  std::vector<float> out = one.mix(3);
  EXPECT_FLOAT_EQ(out[0], 1482.5f);
  EXPECT_FLOAT_EQ(out[2], 512.5f) << "151.25 wraps to 51.25";
  EXPECT_FLOAT_EQ(out[4], 542.5f);
  EXPECT_DOUBLE_EQ(one.position(), 57.25);
}

TEST(XmMixerLoops, ForwardLoopKeepsLoopingOverManyBlocks) {
  XmSample s = ramp_sample(64, XmLoopKind::Forward, 16, 32);
  OneVoice one(&s, 1.75);
  for (int block = 0; block < 50; ++block) {
    one.mix(kXmBlockFrames);
    ASSERT_NE(one.v.sample, nullptr);
    ASSERT_GE(one.v.position, 16);
    ASSERT_LT(one.v.position, 48);
  }
}

// Voices of every loop kind, from anywhere in their samples, at increments from a
// standstill to hundreds of frames per frame: none may ever stand outside its sample
// (where the next pass would read), and a loop must never let it past the loop's end.
TEST(XmMixerLoops, RandomVoicesStayInsideTheirSamples) {
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  const XmLoopKind kinds[] = {XmLoopKind::None, XmLoopKind::Forward, XmLoopKind::PingPong};
  for (int trial = 0; trial < 3000; ++trial) {
    const uint32_t length = 1 + next(300);
    const uint32_t loop_start = next(length);
    const uint32_t loop_length = 1 + next(length - loop_start);
    XmSample s = ramp_sample(length, kinds[next(3)], loop_start, loop_length);
    const double increment = next(4) == 0 ? next(300) + next(1000) / 1000.0 : next(4000) / 1000.0;
    OneVoice one(&s, increment);
    // Playback starts a voice before its loop end (a later start offset starts at 0).
    one.place(next(s.loop_start + s.loop_length) + next(1000) / 1000.0);
    one.v.direction = s.loop_kind == XmLoopKind::PingPong && next(2) ? kXmBackward : kXmForward;
    if (one.v.direction == kXmBackward && one.v.position < static_cast<int32_t>(s.loop_start))
      one.v.position = static_cast<int32_t>(s.loop_start);
    for (int chunk = 0; chunk < 8 && one.v.sample != nullptr; ++chunk) {
      one.mix(1 + static_cast<int>(next(300)));
      if (one.v.sample == nullptr) break;
      SCOPED_TRACE(::testing::Message()
                   << "trial " << trial << " length " << length << " loop " << s.loop_start << "+"
                   << s.loop_length << " increment " << increment);
      ASSERT_GE(one.v.position, 0);
      ASSERT_LE(one.v.position, static_cast<int32_t>(length));
      if (s.loop_kind != XmLoopKind::None) {
        ASSERT_LT(one.v.position, static_cast<int32_t>(s.loop_start + s.loop_length));
      }
      if (one.v.direction == kXmBackward) {
        ASSERT_GE(one.v.position, static_cast<int32_t>(s.loop_start));
      }
    }
  }
}

struct PingPongCase {
  const char* what;
  uint32_t loop_start;
  double increment;
  double from;
  int32_t direction;
  int frames;
  double position;  // after the frames
  int32_t direction_after;
};

TEST(XmMixerLoops, PingPongReflections) {
  const PingPongCase cases[] = {
      // 147.25, 149.25 are played; 151.25 reflects to 148.75 less 2^-32.
      {"forward at the end", 50, 2.0, 147.25, kXmForward, 2, 148.75 - 1.0 / kOne, kXmBackward},
      {"backward at the start", 50, 2.0, 52.75, kXmBackward, 2, 51.25 - 1.0 / kOne, kXmForward},
      // Lands exactly on the start of a loop from 0: it must not read before the sample.
      {"backward onto a start of 0", 0, 1.0, 2.0, kXmBackward, 2, 0.0, kXmForward},
      // A step longer than the loop still ends inside it.
      {"step longer than the loop", 50, 250.0, 60.0, kXmForward, 1, -1.0, 0},
  };
  for (const PingPongCase& c : cases) {
    SCOPED_TRACE(c.what);
    XmSample s = ramp_sample(200, XmLoopKind::PingPong, c.loop_start, 100);
    OneVoice one(&s, c.increment);
    one.place(c.from);
    one.v.direction = c.direction;
    one.mix(c.frames);
    ASSERT_NE(one.v.sample, nullptr);
    if (c.position >= 0) {
      EXPECT_DOUBLE_EQ(one.position(), c.position);
      EXPECT_EQ(one.v.direction, c.direction_after);
    }
    EXPECT_GE(one.v.position, static_cast<int32_t>(c.loop_start));
    EXPECT_LT(one.v.position, static_cast<int32_t>(c.loop_start + 100));
  }
}

TEST(XmMixerLoops, PingPongPlaysBackAndForth) {
  XmSample s = ramp_sample(8, XmLoopKind::PingPong, 2, 4);  // frames 2..5
  OneVoice one(&s, 1.0);
  std::vector<float> out = one.mix(12);
  // The loop end (6) mirrors to a hair below 6 and the loop start (2) to 2 itself, so
  // the edge frames sound twice.
  const float expected[] = {0, 10, 20, 30, 40, 50, 50, 50, 40, 30, 20, 30};
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(out[2 * i], expected[i], 0.01) << "frame " << i;
}

// Largest change between neighbouring frames of one channel.
float largest_step(const std::vector<float>& out, int channel) {
  float worst = 0;
  for (size_t i = 2 + static_cast<size_t>(channel); i < out.size(); i += 2)
    worst = std::max(worst, std::fabs(out[i] - out[i - 2]));
  return worst;
}

TEST(XmMixerRamps, NewVoiceFadesInOver128Frames) {
  XmSample s = constant_sample(1000, 1000);
  OneVoice one(&s, 1.0);
  one.v.left_gain = one.v.right_gain = 0;
  one.v.ramp_left_target = one.v.ramp_right_target = 0;
  one.v.right_target = 255;
  std::vector<float> out = one.mix(300);
  for (int i = 0; i < kXmRampFrames; ++i) ASSERT_NEAR(out[2 * i], 1000.0 * i / 128, 0.05) << i;
  for (int i = kXmRampFrames; i < 300; ++i) ASSERT_EQ(out[2 * i], 1000.0f) << i;
  EXPECT_LE(largest_step(out, 0), 1000.0f / 128 + 0.01f) << "no click";
  EXPECT_EQ(one.v.left_gain, 255 * 256);
  EXPECT_EQ(one.v.ramp_frames, 0);
}

TEST(XmMixerRamps, TargetChangeDuringARampStartsANewOneFromTheGainReached) {
  XmSample s = constant_sample(1000, 1000);
  OneVoice one(&s, 1.0, 0, 0);
  one.v.left_target = 255;
  std::vector<float> first = one.mix(64);
  EXPECT_NEAR(one.v.left_gain, 127.5 * 256, 1.0);
  one.v.left_target = 0;  // released halfway up
  std::vector<float> second = one.mix(200);
  EXPECT_NEAR(second[0], 500.0, 0.5) << "continues from the gain reached";
  for (int i = 1; i < 128; ++i) ASSERT_LT(second[2 * i], second[2 * i - 2]) << i;
  EXPECT_EQ(second[2 * 128], 0.0f) << "silent after a full ramp";
  // The new ramp starts from the whole gain units (127 of 127.5) and lands exactly on 0.
  EXPECT_LE(largest_step(second, 0), 6.0f);
  EXPECT_EQ(one.v.left_gain, 0);
}

TEST(XmMixerRamps, UnchangedTargetsStartNoRamp) {
  XmSample s = constant_sample(1000, 1000);
  OneVoice one(&s, 1.0, 100, 100);
  one.v.volume = 90;  // a volume change that truncates to the same targets
  one.mix(10);
  EXPECT_EQ(one.v.ramp_frames, 0);
}

TEST(XmMixerStereo, PanningZeroIsLeftAndTwoFiftyFiveIsRight) {
  struct Case {
    int32_t panning;
    bool left_sounds;
    bool right_sounds;
  };
  for (Case c : {Case{0, true, false}, Case{255, false, true}, Case{128, true, true}}) {
    SCOPED_TRACE(c.panning);
    TestSong t(1, {4});
    XmInstrument& ins = t.add_instrument(SampleDesc{.length = 4000, .panning = c.panning});
    std::fill(ins.sample_store[0].data.begin(), ins.sample_store[0].data.end() - 8, int16_t{8000});
    t.set(0, 0, 0, note(49, 1));
    auto ring = std::make_unique<XmBlockRing>();
    xm_ring_start(ring.get(), &t.song());
    xm_fill_block(ring.get());
    xm_fill_block(ring.get());
    const int16_t* frame = ring->pcm + 2 * (kXmBlockFrames + 10);  // past the fade-in
    EXPECT_EQ(frame[0] != 0, c.left_sounds) << "left " << frame[0];
    EXPECT_EQ(frame[1] != 0, c.right_sounds) << "right " << frame[1];
    if (c.left_sounds && c.right_sounds) {
      EXPECT_EQ(frame[0], frame[1]);
    }
  }
}

// The mix buffer is 16-byte aligned and the compiler may read it with aligned SSE moves.
// On 32-bit Windows the C library's malloc aligns to 8 only, so a ring made on the heap
// must come through the aligned operator new. Small blocks of varied sizes between the
// rings move where the allocator places the next one.
TEST(XmMixerBlocks, RingsMadeOnTheHeapKeepTheMixBufferAligned) {
  std::vector<std::unique_ptr<XmBlockRing>> rings;
  std::vector<std::unique_ptr<char[]>> spacers;
  for (size_t i = 0; i < 64; ++i) {
    spacers.push_back(std::make_unique<char[]>(1 + i * 4));
    rings.push_back(std::make_unique<XmBlockRing>());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(rings.back()->mix) % 16, 0u) << "ring " << i;
  }
}

// Ticks at 125 BPM last 882 frames and blocks 884: a tick starts at frame 882 * n
// wherever the blocks fall. Speed 1 makes every tick a new row, so the position record
// of each block counts the ticks started before its end.
TEST(XmMixerBlocks, TicksStartOnExactFramesAcrossBlockBoundaries) {
  TestSong t(1, {256, 256});
  t.song().default_tempo = 1;
  auto ring = std::make_unique<XmBlockRing>();
  xm_ring_start(ring.get(), &t.song());
  for (int64_t block = 0; block < 460; ++block) {
    int32_t index = ring->mix_index;
    ASSERT_EQ(index, block % kXmRingBlocks);
    xm_fill_block(ring.get());
    const int64_t end = (block + 1) * kXmBlockFrames;
    const int64_t ticks = (end - 1) / 882 + 1;  // started at frames 0, 882, ... < end
    XmBlockPosition p = xm_block_position(*ring, index);
    ASSERT_EQ(p.row, (ticks - 1) % 256) << "block " << block;
    ASSERT_EQ(p.order, (ticks - 1) / 256 % 2) << "block " << block;
    ASSERT_EQ(ring->player.state.samples_left, ticks * 882 - end) << "block " << block;
  }
}

TEST(XmMixerPcm, RoundsToNearestEvenAndClips) {
  const float in[] = {0.5f,     1.5f,   2.5f,      -0.5f,     -1.5f,   32766.6f, 32767.4f,
                      32767.6f, 1.0e6f, -32768.4f, -32768.6f, -1.0e6f, NAN,      0.0f};
  const int16_t want[] = {0, 2, 2, 0, -2, 32767, 32767, 32767, 32767, -32768, -32768, -32768, 0, 0};
  // The table repeated five times (35 frames) goes through the groups of eight and of
  // sixteen and the last few one by one, with AVX2 and without.
  constexpr int kCopies = 5;
  float many[14 * kCopies];
  for (int i = 0; i < 14 * kCopies; ++i) many[i] = in[i % 14];
  for (bool avx2 : {true, false}) {
    xm_mix_allow_avx2(avx2);
    int16_t out[14 * kCopies];
    std::fill(std::begin(out), std::end(out), int16_t{99});
    xm_float_to_pcm16(out, many, 7 * kCopies);
    for (int i = 0; i < 14 * kCopies; ++i)
      EXPECT_EQ(out[i], want[i % 14]) << "sample " << i << " = " << many[i] << (avx2 ? "" : " (no AVX2)");
  }
  xm_mix_allow_avx2(true);
  int16_t out[14];
  std::fill(std::begin(out), std::end(out), int16_t{99});
  xm_float_to_pcm16(out, in, 7);
  for (int i = 0; i < 14; ++i) EXPECT_EQ(out[i], want[i]) << "sample " << i << " = " << in[i];
  xm_float_to_pcm16(out, in, 0);
  xm_float_to_pcm16(nullptr, in, 7);
  xm_float_to_pcm16(out, nullptr, 7);
  EXPECT_EQ(out[0], 0) << "untouched";
}

TEST(XmMixerPcm, LoudVoicesClipInsteadOfWrapping) {
  for (int16_t value : {int16_t{30000}, int16_t{-30000}}) {
    XmSample s = constant_sample(2000, value);
    auto player = std::make_unique<XmPlayer>();
    for (int i = 0; i < 3; ++i) {
      XmVoice& v = player->voices[i];
      v.sample = &s;
      v.increment = 1;
      v.direction = kXmForward;
      v.left_target = v.ramp_left_target = v.right_target = v.ramp_right_target = 255;
      v.left_gain = v.right_gain = 255 * 256;
    }
    std::vector<float> mix(2 * 64, 0.0f);
    xm_mix(player.get(), mix.data(), 64);
    ASSERT_FLOAT_EQ(mix[0], 3.0f * value);
    std::vector<int16_t> pcm(2 * 64);
    xm_float_to_pcm16(pcm.data(), mix.data(), 64);
    for (int16_t p : pcm) ASSERT_EQ(p, value > 0 ? 32767 : -32768);
  }
}

}  // namespace
