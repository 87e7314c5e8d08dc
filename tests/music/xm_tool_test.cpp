// kelvaron-xm as a program: its output formats, its exit status and its error line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "xm_tool_run.h"

namespace {

const std::string kModule = std::string(KELVARON_XM_TESTDATA) + "/roadblas.xm";

TEST(XmTool, RowsPrintsFrameOrderPatternRow) {
  ToolResult r = run_tool("rows " + kModule + " --seconds 2");
  ASSERT_EQ(r.status, 0);
  std::istringstream in(r.out);
  long long frame, last = -1;
  int order, pattern, row, lines = 0;
  while (in >> frame >> order >> pattern >> row) {
    if (lines == 0) {
      EXPECT_EQ(frame, 0);
      EXPECT_EQ(order, 0);
      EXPECT_EQ(row, 0);
    }
    EXPECT_GT(frame, last);
    EXPECT_LT(frame, 2 * 44100);
    last = frame;
    ++lines;
  }
  // 125 BPM, speed 3: a row every 2646 frames.
  EXPECT_EQ(lines, (2 * 44100 + 2645) / 2646);
}

TEST(XmTool, RowsWithoutSecondsPlaysOnePass) {
  ToolResult r = run_tool("rows " + std::string(KELVARON_XM_TESTDATA) + "/test.xm");
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.out.substr(0, 8), "0 0 0 0\n");
  // test.xm: one 64-row pattern at speed 6, 120 BPM (918 frames a tick).
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 64);
}

TEST(XmTool, InfoDescribesTheModule) {
  ToolResult r = run_tool("info " + kModule);
  ASSERT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("channels 4\n"), std::string::npos);
  EXPECT_NE(r.out.find("tempo 3, bpm 125\n"), std::string::npos);
  EXPECT_NE(r.out.find("orders 0 1 2 3 4 5 6 20 10 12"), std::string::npos);
  EXPECT_NE(r.out.find("  instrument 1:"), std::string::npos);
}

TEST(XmTool, UnloadableFilesGiveOneLineAndStatusOne) {
  const std::string missing = "/nonexistent/song.xm";
  ToolResult r = run_tool("rows " + missing);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kelvaron-xm: " + missing + ": cannot open the module\n");
  EXPECT_TRUE(r.out.empty());

  ToolResult old = run_tool("info " + std::string(KELVARON_XM_TESTDATA) + "/dontyou.xm");
  EXPECT_EQ(old.status, 1);
  EXPECT_EQ(std::count(old.err.begin(), old.err.end(), '\n'), 1);
  EXPECT_NE(old.err.find("format version 0x0102"), std::string::npos);
}

}  // namespace
