// kelvaron-xm render and play. The render of a real module is compared with a golden
// table of its levels (RMS per channel and 100 ms window, made by `kelvaron-xm render
// --levels`) within a tolerance, so that a rounding difference of a sample or two
// between compilers passes while a wrong pitch, volume, panning or timing does not.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "xm_testdata.h"
#include "xm_tool_run.h"

namespace {

namespace fs = std::filesystem;

const std::string kModule = std::string(KELVARON_XM_TESTDATA) + "/TremoloVibrato.xm";
const fs::path kGolden = fs::path(KELVARON_SOURCE_DIR) / "tests/music/golden/TremoloVibrato.levels";
// 4410 frames at the 44100 Hz rate the test checks below make each level window 100 ms long.
constexpr size_t kWindow = 4410;

std::vector<char> read_bytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Copies the four bytes at `at` in host byte order with no bounds check, so the caller must keep
// `at + 4` within the buffer. The WAV fields read here are little-endian.
uint32_t u32(const std::vector<char>& b, size_t at) {
  uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

uint16_t u16(const std::vector<char>& b, size_t at) {
  uint16_t v;
  std::memcpy(&v, b.data() + at, 2);
  return v;
}

// Skips the 44-byte header and reads the rest as interleaved 16-bit stereo frames. It returns one
// RMS value per channel per window, left then right. For 6 s, 264600 frames give 60 windows and
// 120 values; a shorter last window is averaged over its own frame count.
std::vector<double> levels_of(const std::vector<char>& wav) {
  // The input must be at least 44 bytes. The test asserts the exact size before calling this.
  std::vector<int16_t> pcm((wav.size() - 44) / 2);
  std::memcpy(pcm.data(), wav.data() + 44, pcm.size() * 2);
  std::vector<double> levels;
  for (size_t start = 0; start < pcm.size() / 2; start += kWindow) {
    size_t n = std::min(kWindow, pcm.size() / 2 - start);
    double sum[2] = {0, 0};
    for (size_t i = start; i < start + n; ++i)
      for (int c = 0; c < 2; ++c) sum[c] += static_cast<double>(pcm[2 * i + c]) * pcm[2 * i + c];
    // n is never zero, because the loop runs only while start is below the frame count.
    levels.push_back(std::sqrt(sum[0] / n));
    levels.push_back(std::sqrt(sum[1] / n));
  }
  return levels;
}

// The golden file is read as whitespace-separated numbers in the same left/right order. A missing
// file yields an empty vector, which the size assertion below reports.
std::vector<double> golden_levels() {
  std::ifstream f(kGolden);
  std::vector<double> v;
  for (double x; f >> x;) v.push_back(x);
  return v;
}

class XmRender : public ::testing::Test {
 protected:
  void SetUp() override { SKIP_WITHOUT_XM_TESTDATA(); }
  void TearDown() override { fs::remove_all(dir_); }
  // The process id keeps concurrent test runs in separate folders. TearDown removes whatever a
  // test left there.
  fs::path dir_ = fs::temp_directory_path() / ("kelvaron-xm-render-" + std::to_string(::getpid()));
};

TEST_F(XmRender, MatchesTheGoldenLevelsAndRepeatsExactly) {
  fs::create_directories(dir_);
  const fs::path a = dir_ / "a.wav";
  const fs::path b = dir_ / "b.wav";
  ToolResult r = run_tool("render " + kModule + " -o " + a.string() + " --seconds 6");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(run_tool("render " + kModule + " -o " + b.string() + " --seconds 6").status, 0);
  std::vector<char> wav = read_bytes(a);
  // Expects 44 header bytes plus 6 s × 44100 frames × 4 bytes (2 channels × 16 bits), 1058444
  // bytes in all.
  ASSERT_EQ(wav.size(), 44u + 6 * 44100 * 4);
  EXPECT_EQ(std::string(wav.data(), 4), "RIFF");
  // Offsets 22, 24, 34 and 40 are the channel count, sample rate, bits per sample and data size of
  // the canonical 44-byte WAV header.
  EXPECT_EQ(u16(wav, 22), 2) << "channels";
  EXPECT_EQ(u32(wav, 24), 44100u) << "rate";
  EXPECT_EQ(u16(wav, 34), 16) << "bits";
  EXPECT_EQ(u32(wav, 40), 6u * 44100 * 4) << "data bytes";
  EXPECT_TRUE(wav == read_bytes(b)) << "the same module renders to the same bytes";

  std::vector<double> got = levels_of(wav);
  std::vector<double> want = golden_levels();
  ASSERT_EQ(got.size(), want.size()) << kGolden;
  // The tolerance grows with the level: a golden value of 1000 allows 2 + 10 = 12 either way.
  for (size_t i = 0; i < got.size(); ++i)
    ASSERT_NEAR(got[i], want[i], 2.0 + 0.01 * want[i])
        << (i % 2 ? "right" : "left") << " channel, window " << i / 2;
}

TEST_F(XmRender, RenderReportsWhatItCannotDo) {
  // This test never creates dir_, so both the module path and the output folder are absent.
  ToolResult missing = run_tool("render " + dir_.string() + "/none.xm -o " + dir_.string() + "/x.wav");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("none.xm"), std::string::npos) << missing.err;
  // Into a folder that is not there, in each format: the file cannot be made, and why.
  for (const char* name : {"x.wav", "x.flac", "x.ogg"}) {
    ToolResult unwritable = run_tool("render " + kModule + " -o " + dir_.string() + "/no/" + name + " --seconds 1");
    EXPECT_EQ(unwritable.status, 1) << name;
    EXPECT_NE(unwritable.err.find("cannot create " + dir_.string() + "/no/" + name + ": No such file or directory"),
              std::string::npos)
        << unwritable.err;
  }
}

TEST_F(XmRender, PlayWithoutADeviceSaysItPlaysSilently) {
  // An unknown SDL driver name makes opening the audio device fail. The tool must still exit 0 and
  // fall back to silent playback.
  ToolResult r = run_tool_with_env("SDL_AUDIODRIVER=no-such-driver", "play " + kModule + " --seconds 0.3");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("no audio device opened; playing silently"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("order"), std::string::npos);
}

}  // namespace
