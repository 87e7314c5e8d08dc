// kelvaron-xm render's outputs, on the demo's own module (32 channels): a render from a
// time is the tail of the whole render byte for byte, the stems add up to the whole mix,
// FLAC holds the WAV's samples, WAV streams through a pipe, the default name sits beside
// the module and is not overwritten unasked, several modules go on past one that fails,
// and nothing is left half-written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "xm_tool_run.h"

namespace {

namespace fs = std::filesystem;

const std::string kModule = KELVARON_DEMO_MODULE;
constexpr size_t kHeader = 44;
constexpr size_t kFrameBytes = 4;

std::string bytes_of(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

uint32_t u32(const std::string& b, size_t at) {
  uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

template <typename T>
std::vector<T> samples_of(const std::string& wav) {
  std::vector<T> v((wav.size() - kHeader) / sizeof(T));
  std::memcpy(v.data(), wav.data() + kHeader, v.size() * sizeof(T));
  return v;
}

bool have(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

std::set<std::string> names_in(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

class XmRenderOutputs : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kModule)) GTEST_SKIP() << "the demo's module is not built at " << kModule;
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string at(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_ = fs::temp_directory_path() / ("kelvaron-xm-outputs-" + std::to_string(::getpid()));
};

// A start inside a block and inside a row, in both spellings of a time: the render from
// there to the song's end is the whole render's tail, and its header gives its size.
TEST_F(XmRenderOutputs, StartIsTheTailOfTheWholeRender) {
  ASSERT_EQ(run_tool("render " + kModule + " -o " + at("whole.wav")).status, 0);
  const std::string whole = bytes_of(at("whole.wav"));
  struct Case {
    const char* start;
    size_t frame;
  };
  for (const Case c : {Case{"30", 30 * 44100}, Case{"0:12.5", 551250}}) {
    SCOPED_TRACE(c.start);
    ToolResult r = run_tool("render " + kModule + " -o " + at("tail.wav") + " --force --start " + c.start);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string tail = bytes_of(at("tail.wav"));
    ASSERT_GT(whole.size(), kHeader + c.frame * kFrameBytes);
    const std::string expected = whole.substr(kHeader + c.frame * kFrameBytes);
    ASSERT_EQ(tail.size() - kHeader, expected.size());
    EXPECT_TRUE(tail.compare(kHeader, std::string::npos, expected) == 0) << "sample for sample";
    EXPECT_EQ(u32(tail, 40), expected.size()) << "the header's data size";
  }
}

// Each stem is a float WAV of one channel; the stems added, rounded and clipped as the
// mix is, give the whole render within one step of 16 bits, here with a narrowed stereo
// image and a start inside the song, which the stems take as the mix does.
TEST_F(XmRenderOutputs, StemsAddUpToTheWholeRender) {
  const std::string span = " --start 20 --seconds 3 --stereo 60";
  ToolResult r = run_tool("render " + kModule + " -o " + at("mix.wav") + " --stems " + at("stems") + span);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<int16_t> mix = samples_of<int16_t>(bytes_of(at("mix.wav")));
  ASSERT_EQ(mix.size(), 3u * 44100 * 2);
  std::vector<double> sum(mix.size(), 0.0);
  int stems = 0;
  const std::regex name(R"(XMAUDIO_142-ch(\d\d)\.wav)");
  for (const std::string& n : names_in(at("stems"))) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(n, m, name)) << n;
    const std::string wav = bytes_of(fs::path(at("stems")) / n);
    ASSERT_EQ(wav.substr(20, 2), std::string("\x03\x00", 2)) << n << ": IEEE float";
    const std::vector<float> stem = samples_of<float>(wav);
    ASSERT_EQ(stem.size(), mix.size()) << n;
    for (size_t i = 0; i < stem.size(); ++i) sum[i] += static_cast<double>(stem[i]) * 32768.0;
    ++stems;
  }
  EXPECT_GT(stems, 4) << "the channels that sound";
  EXPECT_LE(stems, 32);
  size_t worst = 0;
  double worst_error = 0;
  for (size_t i = 0; i < mix.size(); ++i) {
    const double summed = std::clamp(std::nearbyint(sum[i]), -32768.0, 32767.0);
    const double error = std::abs(summed - mix[i]);
    if (error > worst_error) worst_error = error, worst = i;
  }
  EXPECT_LE(worst_error, 1.0) << "at sample " << worst;

  // A muted channel has no stem; a solo render is its channel's stem.
  ASSERT_EQ(run_tool("render " + kModule + " --stems " + at("muted") + " --mute 7,8" + span).status, 0);
  const std::set<std::string> muted = names_in(at("muted"));
  EXPECT_EQ(muted.count("XMAUDIO_142-ch07.wav") + muted.count("XMAUDIO_142-ch08.wav"), 0u);
  EXPECT_EQ(muted.size() + 2, static_cast<size_t>(stems)) << "channels 7 and 8 sound here";
  ASSERT_EQ(run_tool("render " + kModule + " -o " + at("solo.wav") + " --solo 7" + span).status, 0);
  const std::vector<int16_t> solo = samples_of<int16_t>(bytes_of(at("solo.wav")));
  const std::vector<float> seventh = samples_of<float>(bytes_of(fs::path(at("stems")) / "XMAUDIO_142-ch07.wav"));
  ASSERT_EQ(solo.size(), seventh.size());
  for (size_t i = 0; i < solo.size(); ++i) ASSERT_NEAR(seventh[i] * 32768.0, solo[i], 0.5 + 1e-3) << i;
}

// Stereo separation: 0 is mono, 100 leaves the mix as it is, 200 widens it.
TEST_F(XmRenderOutputs, StereoSeparation) {
  const std::string span = " --start 20 --seconds 1";
  std::vector<int16_t> mix[3];
  const char* percents[] = {"0", "100", "200"};
  for (int i = 0; i < 3; ++i) {
    const std::string out = at(std::string("s") + percents[i] + ".wav");
    ASSERT_EQ(run_tool("render " + kModule + " -o " + out + " --stereo " + percents[i] + span).status, 0);
    mix[i] = samples_of<int16_t>(bytes_of(out));
  }
  ASSERT_EQ(run_tool("render " + kModule + " -o " + at("plain.wav") + span).status, 0);
  EXPECT_TRUE(mix[1] == samples_of<int16_t>(bytes_of(at("plain.wav")))) << "100 changes nothing";
  double side[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i)
    for (size_t f = 0; f + 1 < mix[i].size(); f += 2) side[i] += std::abs(mix[i][f] - mix[i][f + 1]);
  EXPECT_EQ(side[0], 0) << "0 is mono";
  EXPECT_GT(side[1], 0) << "the module pans";
  EXPECT_GT(side[2], 1.8 * side[1]) << "200 doubles the side, less what clips";
}

// FLAC holds exactly the WAV's samples; Ogg Vorbis is lossy, but as long.
TEST_F(XmRenderOutputs, FlacAndOggHoldTheSound) {
  if (!have("flac") || !have("sox")) GTEST_SKIP() << "flac and sox are needed to decode";
  const std::string span = " --start 5 --seconds 4";
  ASSERT_EQ(run_tool("render " + kModule + " -o " + at("a.wav") + span).status, 0);
  ToolResult flac = run_tool("render " + kModule + " -o " + at("a.flac") + span);
  ASSERT_EQ(flac.status, 0) << flac.err;
  ASSERT_EQ(std::system(("flac -s -t " + at("a.flac")).c_str()), 0) << "flac -t finds the file whole";
  ASSERT_EQ(std::system(("flac -s -d -f -o " + at("b.wav") + " " + at("a.flac")).c_str()), 0);
  EXPECT_TRUE(samples_of<int16_t>(bytes_of(at("b.wav"))) == samples_of<int16_t>(bytes_of(at("a.wav"))));

  ToolResult ogg = run_tool("render " + kModule + " -o " + at("a.ogg") + span);
  ASSERT_EQ(ogg.status, 0) << ogg.err;
  ASSERT_EQ(std::system(("soxi -s " + at("a.ogg") + " >" + at("length")).c_str()), 0);
  EXPECT_EQ(bytes_of(at("length")), "176400\n");
}

// On a pipe: a header that claims the largest size, then the sound until the stream ends,
// which sox reads as the song's length; the summary goes to stderr.
TEST_F(XmRenderOutputs, StandardOutputStreamsAWav) {
  const std::string stream = at("stream.wav");
  ASSERT_EQ(std::system(("sh -c '" + std::string(KELVARON_XM_TOOL) + " render " + kModule +
                         " -o - --seconds 2.5 2>" + at("err") + " | cat >" + stream + "'")
                            .c_str()),
            0);
  const std::string wav = bytes_of(stream);
  ASSERT_EQ(wav.size(), kHeader + 110250u * kFrameBytes);
  EXPECT_EQ(u32(wav, 40), 0xFFFFFFFFu - kHeader) << "the largest data size";
  EXPECT_NE(bytes_of(at("err")).find("-: 2.500 s, 110250 frames"), std::string::npos);
  if (!have("sox")) GTEST_SKIP() << "sox reads the stream";
  const std::string stat = at("stat");
  std::system(("sh -c '" + std::string(KELVARON_XM_TOOL) + " render " + kModule + " -o - --seconds 2.5 " +
               "2>/dev/null | sox -t wav - -n stat 2>" + stat + "'")
                  .c_str());
  EXPECT_TRUE(std::regex_search(bytes_of(stat), std::regex(R"(Samples read: +220500\n)"))) << bytes_of(stat);
  EXPECT_TRUE(std::regex_search(bytes_of(stat), std::regex(R"(Length \(seconds\): +2\.500000\n)")))
      << bytes_of(stat);
}

// A device or a pipe named by -o (/dev/null for timing, a FIFO another program reads) is
// written straight through as WAV, whatever its name: no extension is asked for, and it
// is never replaced by a file of the same name.
TEST_F(XmRenderOutputs, DevicesAndPipesAreWrittenThrough) {
  ToolResult null = run_tool("render " + kModule + " -o /dev/null --seconds 1");
  EXPECT_EQ(null.status, 0) << null.err;
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  const std::string fifo = at("pipe.flac");
  ASSERT_EQ(std::system(("mkfifo " + fifo).c_str()), 0);
  const std::string copy = at("copy.wav");
  ASSERT_EQ(std::system(("sh -c 'cat " + fifo + " >" + copy + " & " + KELVARON_XM_TOOL + " render " + kModule +
                         " -o " + fifo + " --seconds 1 2>/dev/null; status=$?; wait; exit $status'")
                            .c_str()),
            0);
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
  const std::string wav = bytes_of(copy);
  ASSERT_EQ(wav.size(), kHeader + 44100u * kFrameBytes);
  EXPECT_EQ(wav.compare(0, 4, "RIFF"), 0);
}

// Without --output each module's WAV lands beside it, an existing one is kept unless
// --force, and a module that does not load is named while the others are written.
TEST_F(XmRenderOutputs, DefaultNamesSeveralModulesAndNothingHalfWritten) {
  fs::copy_file(kModule, at("a.xm"));
  fs::copy_file(kModule, at("b.xm"));
  std::ofstream(at("broken.xm")) << "not a module";
  ToolResult r = run_tool("render " + at("a.xm") + " " + at("broken.xm") + " " + at("b.xm") + " --seconds 1");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("broken.xm"), std::string::npos) << r.err;
  EXPECT_EQ(names_in(dir_), (std::set<std::string>{"a.xm", "a.xm.wav", "b.xm", "b.xm.wav", "broken.xm"}));
  EXPECT_EQ(bytes_of(at("a.xm.wav")).size(), kHeader + 44100 * kFrameBytes);

  fs::resize_file(at("b.xm.wav"), 10);
  ToolResult kept = run_tool("render " + at("b.xm") + " --seconds 1");
  EXPECT_EQ(kept.status, 1);
  EXPECT_NE(kept.err.find("b.xm.wav exists; --force replaces it"), std::string::npos) << kept.err;
  EXPECT_EQ(fs::file_size(at("b.xm.wav")), 10u);
  EXPECT_EQ(run_tool("render " + at("b.xm") + " --seconds 1 --force").status, 0);
  EXPECT_EQ(fs::file_size(at("b.xm.wav")), kHeader + 44100 * kFrameBytes);

  // Into a folder, each under its module's name; a start past the end fails that module
  // alone, and leaves no file.
  fs::create_directories(at("out"));
  ToolResult folder = run_tool("render " + at("a.xm") + " " + at("b.xm") + " -o " + at("out") + " --seconds 1");
  EXPECT_EQ(folder.status, 0) << folder.err;
  EXPECT_EQ(names_in(at("out")), (std::set<std::string>{"a.xm.wav", "b.xm.wav"}));
  ToolResult late = run_tool("render " + at("a.xm") + " -o " + at("late.wav") + " --start 59:00");
  EXPECT_EQ(late.status, 1);
  EXPECT_NE(late.err.find("past the song's end"), std::string::npos) << late.err;
  EXPECT_FALSE(fs::exists(at("late.wav")));
}

// A stop signal during a render removes what was being written: the file that held the
// name before is still there, whole.
TEST_F(XmRenderOutputs, AStopLeavesNoHalfFile) {
  ASSERT_EQ(run_tool("render " + kModule + " -o " + at("x.wav") + " --seconds 1").status, 0);
  const std::string cmd = std::string(KELVARON_XM_TOOL) + " render " + kModule + " -o " + at("x.wav") +
                          " --force --seconds 1200 >/dev/null 2>" + at("err") + " & pid=$!; until ls -a " +
                          dir_.string() + " | grep -q kelvaron-xm; do sleep 0.02; done; kill -TERM $pid; wait $pid";
  const int raw = std::system(("sh -c '" + cmd + "'").c_str());
  EXPECT_EQ(WEXITSTATUS(raw), 128 + 15);
  EXPECT_EQ(names_in(dir_), (std::set<std::string>{"x.wav", "err"})) << bytes_of(at("err"));
  EXPECT_EQ(fs::file_size(at("x.wav")), kHeader + 44100 * kFrameBytes);
  EXPECT_NE(bytes_of(at("err")).find("stopped by SIGTERM"), std::string::npos);
}

}  // namespace
