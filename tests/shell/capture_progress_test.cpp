// The progress line of a capture: what it says after some frames and some time.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/capture_progress.h"

TEST(CaptureProgress, SaysFramesRateAndTimeLeft) {
  struct Case {
    int done, total;
    double seconds;
    const char* text;
  };
  const Case cases[] = {
      {0, 100, 0.0, "frame 0/100  0.0 fps"},  // no rate yet, so no estimate
      {20, 100, 10.0, "frame 20/100  2.0 fps  0:40 left"},
      {30, 3630, 10.0, "frame 30/3630  3.0 fps  20:00 left"},
      {100, 100, 50.0, "frame 100/100  2.0 fps"},  // done: nothing left to estimate
  };
  for (const Case& c : cases) {
    char text[96];
    progress_format(text, sizeof text, c.done, c.total, c.seconds);
    EXPECT_EQ(std::string(text), c.text);
  }
}

// Not a terminal: no carriage returns or escape codes, whole lines only.
TEST(CaptureProgress, PlainLinesOutsideATerminal) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  CaptureProgress p;
  progress_start(&p, 10, out, false);
  for (int i = 1; i <= 10; ++i) progress_frame(&p, i);  // well within the interval: quiet
  progress_finish(&p, 10);
  std::rewind(out);
  char line[128] = {};
  ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
  EXPECT_EQ(std::string(line).rfind("frame 10/10  ", 0), 0u) << line;
  EXPECT_EQ(std::string(line).find_first_of("\r\033"), std::string::npos);
  EXPECT_EQ(std::fgets(line, sizeof line, out), nullptr) << "one line only";
  std::fclose(out);
}

// A terminal without escape sequences (a console that refuses them): each report starts
// over with a carriage return, and spaces blank what a longer one before left.
TEST(CaptureProgress, BlanksTheOldLineWithoutEscapes) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  CaptureProgress p;
  progress_start(&p, 10, out, true, false);
  p.last_report -= std::chrono::seconds(1);
  progress_frame(&p, 2);  // due: "frame 2/10  ... left"
  progress_finish(&p, 10);
  std::rewind(out);
  char text[256] = {};
  const size_t size = std::fread(text, 1, sizeof text - 1, out);
  std::fclose(out);
  const std::string all(text, size);
  EXPECT_EQ(all.find('\033'), std::string::npos) << all;
  const size_t second = all.find('\r', 1);
  ASSERT_EQ(all[0], '\r');
  ASSERT_NE(second, std::string::npos) << all;
  const std::string first_line = all.substr(1, second - 1), last_line = all.substr(second + 1);
  EXPECT_EQ(last_line.rfind("frame 10/10  ", 0), 0u) << last_line;
  EXPECT_EQ(last_line.back(), '\n');
  // The last report covers the first one's characters, spaces where it is shorter.
  EXPECT_GE(last_line.size() - 1, first_line.size()) << all;
}
