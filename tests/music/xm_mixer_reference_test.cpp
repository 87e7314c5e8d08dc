// The fast mixer sounds the same as the reference mixer (xm_reference_mixer.cpp, the
// plain double-precision one) over whole songs: the demo's module and every test module.
// Both mixers get the same sequencer, block by block as the audio thread fills them, and
// each song is loaded once per mixer so that nothing one render writes reaches the
// other. The residual (the difference of the two float mixes, before the 16-bit
// conversion) must stay below -100 dBFS as RMS over the render and -90 dBFS (one 16-bit
// step) at its peak.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "music/xm_file_io.h"
#include "music/xm_load.h"
#include "xm_reference_mixer.h"

namespace {

namespace fs = std::filesystem;

using MixFn = void (*)(XmPlayer*, float*, int32_t);

constexpr double kMaxRmsDbfs = -100.0;
constexpr double kMaxPeakDbfs = -90.0;

// The song's first `seconds`, as xm_fill_block mixes them: zeroed blocks of
// kXmBlockFrames, ticks on the exact frames where they fall due.
std::vector<float> render(XmSong* song, MixFn mix, double seconds) {
  const auto blocks = static_cast<int64_t>(seconds * kXmOutputRate / kXmBlockFrames);
  std::vector<float> out(static_cast<size_t>(2 * blocks * kXmBlockFrames), 0.0f);
  auto player = std::make_unique<XmPlayer>();
  xm_player_start(player.get(), song);
  int32_t left = 0;
  for (int64_t b = 0; b < blocks; ++b) {
    float* block = out.data() + 2 * b * kXmBlockFrames;
    for (int32_t done = 0; done < kXmBlockFrames;) {
      if (left <= 0) {
        xm_tick(player.get());
        left = std::max(1, player->state.samples_per_tick);
      }
      const int32_t n = std::min(left, kXmBlockFrames - done);
      mix(player.get(), block + 2 * done, n);
      done += n;
      left -= n;
    }
  }
  return out;
}

double dbfs(double level) { return 20.0 * std::log10(std::max(level, 1e-30) / 32768.0); }

struct Residual {
  double rms_dbfs;
  double peak_dbfs;
};

Residual residual(const std::vector<float>& a, const std::vector<float>& b) {
  double sum = 0, peak = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const double d = static_cast<double>(a[i]) - b[i];
    sum += d * d;
    peak = std::max(peak, std::fabs(d));
  }
  return {dbfs(std::sqrt(sum / static_cast<double>(a.size()))), dbfs(peak)};
}

// Loads the module twice, renders it with both mixers and checks the residual; also
// checks that the vectorised 16-bit conversion gives the reference's samples.
Residual compare(intptr_t name, const std::string& what, double seconds) {
  XmSong* fast_song = xm_load(name);
  XmSong* reference_song = xm_load(name);
  EXPECT_NE(fast_song, nullptr) << what;
  EXPECT_NE(reference_song, nullptr) << what;
  if (fast_song == nullptr || reference_song == nullptr) return {};
  const std::vector<float> fast = render(fast_song, xm_mix, seconds);
  const std::vector<float> reference = render(reference_song, xm_reference_mix, seconds);
  xm_free(fast_song);
  xm_free(reference_song);

  const Residual r = residual(fast, reference);
  std::printf("%-34s residual %7.1f dBFS RMS, %7.1f dBFS peak\n", what.c_str(), r.rms_dbfs, r.peak_dbfs);
  EXPECT_LE(r.rms_dbfs, kMaxRmsDbfs) << what;
  EXPECT_LE(r.peak_dbfs, kMaxPeakDbfs) << what;

  const int32_t frames = static_cast<int32_t>(fast.size() / 2);
  std::vector<int16_t> pcm(fast.size()), reference_pcm(fast.size());
  xm_float_to_pcm16(pcm.data(), fast.data(), frames);
  xm_reference_float_to_pcm16(reference_pcm.data(), fast.data(), frames);
  EXPECT_TRUE(pcm == reference_pcm) << what << ": the 16-bit conversions differ";
  return r;
}

// A sample of noise with the loader's guard frame after the loop end.
XmSample noise_sample(uint32_t length, XmLoopKind kind, uint32_t loop_start, uint32_t loop_length,
                      uint32_t& seed) {
  XmSample s;
  s.length = length;
  s.loop_kind = kind;
  s.loop_start = kind == XmLoopKind::None ? 0 : loop_start;
  s.loop_length = kind == XmLoopKind::None ? length : loop_length;
  s.data.assign(length + 8, 0);
  for (uint32_t i = 0; i < length; ++i) {
    seed = seed * 1664525u + 1013904223u;
    s.data[i] = static_cast<int16_t>(seed >> 16);
  }
  const uint32_t end = s.loop_start + s.loop_length;
  if (kind == XmLoopKind::Forward) s.data[end] = s.data[s.loop_start];
  if (kind == XmLoopKind::PingPong) s.data[end] = s.data[end - 1];
  return s;
}

// Single voices of every loop kind, silent, steady and ramping, from anywhere in their
// samples, at increments from a standstill to hundreds of frames per frame, mixed in
// requests of random length with target changes between them: after every request the
// fast mixer's voice state is the reference's exactly and its output within rounding.
TEST(XmMixerAgainstReference, RandomVoicesKeepTheReferenceState) {
  uint32_t seed = 777;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  const XmLoopKind kinds[] = {XmLoopKind::None, XmLoopKind::Forward, XmLoopKind::PingPong};
  const int32_t targets[] = {0, 0, 0, 1, 64, 128, 255};
  auto fast = std::make_unique<XmPlayer>();
  auto reference = std::make_unique<XmPlayer>();
  for (int trial = 0; trial < 3000; ++trial) {
    const uint32_t length = 1 + next(2000);
    const uint32_t loop_start = next(length);
    const uint32_t loop_length = 1 + next(length - loop_start);
    const XmSample s = noise_sample(length, kinds[next(3)], loop_start, loop_length, seed);
    XmVoice v{};
    v.sample = &s;
    const double increment = next(8) == 0 ? next(300) + next(1000) / 1000.0 : next(4000) / 1000.0;
    const auto fixed = static_cast<int64_t>(increment * 4294967296.0);
    v.increment = static_cast<int32_t>(fixed >> 32);
    v.increment_fraction = static_cast<uint32_t>(fixed);
    v.position = static_cast<int32_t>(next(s.loop_start + s.loop_length));
    v.fraction = next(1u << 31) * 2;
    v.direction = s.loop_kind == XmLoopKind::PingPong && next(2) ? kXmBackward : kXmForward;
    if (v.direction == kXmBackward && v.position < static_cast<int32_t>(s.loop_start))
      v.position = static_cast<int32_t>(s.loop_start);
    v.left_target = v.ramp_left_target = targets[next(7)];
    v.right_target = v.ramp_right_target = targets[next(7)];
    v.left_gain = v.left_target * 256;
    v.right_gain = v.right_target * 256;
    fast->voices[0] = reference->voices[0] = v;
    SCOPED_TRACE(::testing::Message()
                 << "trial " << trial << " length " << length << " loop " << static_cast<int>(s.loop_kind)
                 << " " << s.loop_start << "+" << s.loop_length << " increment " << increment);
    for (int request = 0; request < 6 && fast->voices[0].sample != nullptr; ++request) {
      if (next(2)) {
        const int32_t l = targets[next(7)], r = targets[next(7)];
        fast->voices[0].left_target = reference->voices[0].left_target = l;
        fast->voices[0].right_target = reference->voices[0].right_target = r;
      }
      const int32_t frames = 1 + static_cast<int32_t>(next(next(4) == 0 ? 3000 : 300));
      std::vector<float> a(2 * static_cast<size_t>(frames), 0.0f), b(a.size(), 0.0f);
      xm_mix(fast.get(), a.data(), frames);
      xm_reference_mix(reference.get(), b.data(), frames);
      for (size_t i = 0; i < a.size(); ++i)
        ASSERT_NEAR(a[i], b[i], 0.02) << "request " << request << ", float " << i;
      const XmVoice& x = fast->voices[0];
      const XmVoice& y = reference->voices[0];
      ASSERT_EQ(x.sample, y.sample) << "request " << request;
      ASSERT_EQ(x.position, y.position) << "request " << request;
      ASSERT_EQ(x.fraction, y.fraction) << "request " << request;
      ASSERT_EQ(x.direction, y.direction) << "request " << request;
      ASSERT_EQ(x.ramp_frames, y.ramp_frames) << "request " << request;
      ASSERT_EQ(x.left_gain, y.left_gain) << "request " << request;
      ASSERT_EQ(x.right_gain, y.right_gain) << "request " << request;
    }
  }
}

TEST(XmMixerAgainstReference, DemoModule) {
  xm_set_file_io(res_stream_open, res_stream_close, res_stream_read, res_stream_seek, res_stream_tell);
  compare(142, "XMAUDIO 142 (the demo's module)", 150.0);
}

TEST(XmMixerAgainstReference, TestModules) {
  if (!fs::is_directory(KELVARON_XM_TESTDATA))
    GTEST_SKIP() << "no test modules at " << KELVARON_XM_TESTDATA
                 << " (they sit beside the repository, in ../shared; a bare clone has none)";
  std::vector<fs::path> modules;
  for (const auto& e : fs::directory_iterator(KELVARON_XM_TESTDATA))
    if (e.path().extension() == ".xm") modules.push_back(e.path());
  std::sort(modules.begin(), modules.end());
  xm_use_file_io();
  Residual worst{-1000.0, -1000.0};
  for (const fs::path& path : modules) {
    std::string reason;
    XmSong* probe = xm_load(reinterpret_cast<intptr_t>(path.c_str()), &reason);
    if (probe == nullptr) continue;  // refused modules have their own test
    xm_free(probe);
    const Residual r = compare(reinterpret_cast<intptr_t>(path.c_str()), path.filename().string(), 60.0);
    worst.rms_dbfs = std::max(worst.rms_dbfs, r.rms_dbfs);
    worst.peak_dbfs = std::max(worst.peak_dbfs, r.peak_dbfs);
  }
  std::printf("worst of %zu modules: %.1f dBFS RMS, %.1f dBFS peak\n", modules.size(), worst.rms_dbfs,
              worst.peak_dbfs);
}

}  // namespace
