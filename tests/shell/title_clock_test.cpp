#include <gtest/gtest.h>

#include <string>

#include "sys/title_clock.h"

namespace {
// Ticks `n` frames at `seconds`; returns the last text written ("" if none).
std::string tick(TitleClock* c, int n, float seconds, bool fullscreen = false) {
  std::string last;
  char text[kTitleBufferSize];
  for (int i = 0; i < n; ++i) {
    if (title_clock_tick(c, seconds, fullscreen, text)) last = text;
  }
  return last;
}
}  // namespace

TEST(TitleClock, FirstTextOnTheFourthFrameWithRateZero) {
  TitleClock c;
  EXPECT_EQ(tick(&c, 3, 0.1f), "");
  EXPECT_EQ(tick(&c, 1, 0.1f), "00:00:10  [0 fps]");
}

TEST(TitleClock, FormatsMinutesSecondsAndHundredthsWithoutWrappingMinutes) {
  struct Case {
    float seconds;
    const char* text;
  } cases[] = {{75.5f, "01:15:50"}, {3661.0f, "61:01:00"}, {59.99f, "00:59:99"}, {0.0f, "00:00:00"}};
  for (const Case& k : cases) {
    TitleClock c;
    c.frames = 3;               // the next tick is the fourth
    c.last_update = k.seconds;  // no rate update in the way
    EXPECT_EQ(tick(&c, 1, k.seconds), std::string(k.text) + "  [0 fps]") << k.seconds;
  }
}

TEST(TitleClock, RateIsTheFrameCountOfTheLastIntervalOverOneSecond) {
  TitleClock c;
  tick(&c, 50, 0.5f);
  tick(&c, 10, 1.0f);  // exactly one second: not over it yet
  EXPECT_EQ(c.rate, 0);
  std::string text = tick(&c, 1, 1.25f);  // the 61st frame updates the rate and the text
  EXPECT_EQ(c.rate, 61);
  EXPECT_EQ(c.frames, 0);
  EXPECT_EQ(text, "00:01:25  [61 fps]");
}

TEST(TitleClock, FullscreenAndNegativeTimesCountNothing) {
  TitleClock c;
  EXPECT_EQ(tick(&c, 8, 2.0f, true), "");
  EXPECT_EQ(tick(&c, 8, -1.0f), "");
  EXPECT_EQ(c.frames, 0);
  EXPECT_EQ(c.rate, 0);
}

// Counted by real time, the rate goes on while the time shown stands (paused) or goes
// back (a jump to the start), and the text shows the time given.
TEST(TitleClock, RealTimeCountsTheFramesWhateverTheTimeShown) {
  struct Case {
    const char* what;
    float shown_first, shown_then;
  } cases[] = {{"paused", 75.0f, 75.0f}, {"back to the start", 75.0f, 0.0f}};
  for (const Case& k : cases) {
    TitleClock c;
    char text[kTitleBufferSize];
    for (int i = 0; i < 30; ++i) title_clock_tick_at(&c, k.shown_first, 0.5f, false, text);
    std::string last;
    for (int i = 0; i < 30; ++i) {
      if (title_clock_tick_at(&c, k.shown_then, 1.0f + 0.01f * static_cast<float>(i), false, text)) last = text;
    }
    EXPECT_GT(c.rate, 30) << k.what;
    EXPECT_EQ(last.substr(0, 8), k.shown_then == 0.0f ? "00:00:00" : "01:15:00") << k.what;
  }
}
