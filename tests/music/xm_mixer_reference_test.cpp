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

TEST(XmMixerAgainstReference, DemoModule) {
  xm_set_file_io(res_stream_open, res_stream_close, res_stream_read, res_stream_seek,
                 res_stream_tell);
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
