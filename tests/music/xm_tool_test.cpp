// kelvaron-xm as a program: its output formats, its exit status and its error line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "xm_testdata.h"
#include "xm_tool_run.h"

namespace {

const std::string kModule = std::string(KELVARON_XM_TESTDATA) + "/roadblas.xm";

TEST(XmTool, RowsPrintsFrameOrderPatternRow) {
  SKIP_WITHOUT_XM_TESTDATA();
  ToolResult r = run_tool("rows " + kModule + " --seconds 2");
  ASSERT_EQ(r.status, 0);
  std::istringstream in(r.out);
  long long frame, last = -1;
  int order, pattern, row, lines = 0;
  // Each stdout line holds four integers, and reading stops at the first line that does not parse.
  // Rows fall at 0, 2646, …, 33 × 2646 = 87318, all below 88200, which gives 34 lines, the ceiling
  // the expectation computes.
  while (in >> frame >> order >> pattern >> row) {
    if (lines == 0) {
      EXPECT_EQ(frame, 0);
      EXPECT_EQ(order, 0);
      EXPECT_EQ(row, 0);
    }
    // Frames must rise strictly and stay inside the requested 2 s.
    EXPECT_GT(frame, last);
    EXPECT_LT(frame, 2 * 44100);
    last = frame;
    ++lines;
  }
  // 125 BPM, speed 3: a row every 2646 frames.
  EXPECT_EQ(lines, (2 * 44100 + 2645) / 2646);
}

TEST(XmTool, RowsWithoutSecondsPlaysOnePass) {
  SKIP_WITHOUT_XM_TESTDATA();
  ToolResult r = run_tool("rows " + std::string(KELVARON_XM_TESTDATA) + "/test.xm");
  ASSERT_EQ(r.status, 0);
  // With no --seconds the output ends after one pass of the order list, and the first line is
  // frame 0, order 0, pattern 0, row 0.
  EXPECT_EQ(r.out.substr(0, 8), "0 0 0 0\n");
  // test.xm: one 64-row pattern at speed 6, 120 BPM (918 frames a tick).
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 64);
}

TEST(XmTool, InfoDescribesTheModule) {
  SKIP_WITHOUT_XM_TESTDATA();
  ToolResult r = run_tool("info " + kModule);
  ASSERT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("channels 4\n"), std::string::npos);
  EXPECT_NE(r.out.find("tempo 3, bpm 125\n"), std::string::npos);
  EXPECT_NE(r.out.find("orders 0 1 2 3 4 5 6 20 10 12"), std::string::npos);
  EXPECT_NE(r.out.find("  instrument 1:"), std::string::npos);
}

TEST(XmTool, UnloadableFilesGiveOneLineAndStatusOne) {
  // This part needs no test data, so it runs before the skip below.
  const std::string missing = "/nonexistent/song.xm";
  ToolResult r = run_tool("rows " + missing);
  EXPECT_EQ(r.status, 1);
  // A missing file gives status 1, exactly this stderr line and an empty stdout.
  EXPECT_EQ(r.err, "kelvaron-xm: " + missing + ": cannot open the module\n");
  EXPECT_TRUE(r.out.empty());

  SKIP_WITHOUT_XM_TESTDATA();
  ToolResult old = run_tool("info " + std::string(KELVARON_XM_TESTDATA) + "/dontyou.xm");
  EXPECT_EQ(old.status, 1);
  EXPECT_EQ(std::count(old.err.begin(), old.err.end(), '\n'), 1);
  // A module in an older format version is refused with one stderr line that names the version.
  EXPECT_NE(old.err.find("format version 0x0102"), std::string::npos);
}

// A bad command line is refused before any file is read: one line naming what is
// wrong, status 2, nothing on stdout.
TEST(XmTool, BadCommandLinesGiveOneLineAndStatusTwo) {
  struct Case {
    const char* args;
    const char* named;  // what the line must mention
  };
  // The --seconds cases cover a negative value, 3601, a value too large for a double, nan and
  // trailing characters; each must be rejected before any file is opened.
  const Case cases[] = {
      {"", "A command is required; the commands are info, rows, render or play"},
      {"dance song.xm", "'dance' is not a command; the commands are info, rows, render or play"},
      {"rows", "FILE"},
      {"rows song.xm --seconds -5", "--seconds"},
      {"rows song.xm --seconds 3601", "--seconds"},
      {"rows song.xm --seconds 1e400", "--seconds"},
      {"rows song.xm --seconds nan", "--seconds"},
      {"rows song.xm --seconds 2x", "--seconds"},
      {"render a.xm b.xm -o both.wav", "several modules need --output to name a folder"},
      {"render song.xm -o song.mp3", ".wav, .flac or .ogg"},
      {"render song.xm --levels a.txt b.xm", "--levels takes one module"},
      {"render song.xm --repeat -1", "--repeat -1 needs --seconds"},
      {"render song.xm --repeat -2", "--repeat"},
      {"render song.xm --start 1:60", "--start"},
      {"render song.xm --start 1:5", "--start"},
      {"render song.xm --start -3", "--start"},
      {"render song.xm --start 61:00", "--start"},
      {"play song.xm --mute 0", "--mute"},
      {"play song.xm --solo 33", "--solo"},
      {"play song.xm --mute 1,,2", "--mute"},
      {"play song.xm --stereo 201", "--stereo"},
      {"play song.xm --volume 3", "--volume"},
  };
  for (const Case& c : cases) {
    ToolResult r = run_tool(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    // rfind with position 0 tests only whether stderr starts with the program prefix.
    EXPECT_EQ(r.err.rfind("kelvaron-xm: ", 0), 0u) << c.args << ": " << r.err;
    EXPECT_NE(r.err.find(c.named), std::string::npos) << c.args << ": " << r.err;
    // Exactly one newline means the error is a single line.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << ": " << r.err;
    EXPECT_TRUE(r.out.empty()) << c.args;
  }
  // Help and version requests are not errors: they go to stdout with status 0.
  ToolResult help = run_tool("rows --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--seconds"), std::string::npos) << help.out;
  ToolResult version = run_tool("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "kelvaron-xm " KELVARON_VERSION "\nMIT licence; see LICENSE\n");
}

}  // namespace
