#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/quality.h"

TEST(Quality, AutoChoosesFromTheExactShaftsCost) {
  struct Case {
    double ms;
    ShaftQuality quality;
    const char* line;
  };
  const std::vector<Case> cases = {
      {190.4, ShaftQuality::Fast,
       "kelvaron: quality: fast (the exact light shafts take 190 ms a frame here)"},
      {5.2, ShaftQuality::Fast, "kelvaron: quality: fast (the exact light shafts take 5.20 ms a frame here)"},
      {5.0, ShaftQuality::Exact,
       "kelvaron: quality: exact (the exact light shafts take 5.00 ms a frame here)"},
      {0.4, ShaftQuality::Exact,
       "kelvaron: quality: exact (the exact light shafts take 0.40 ms a frame here)"},
  };
  for (const Case& c : cases) {
    const QualityDecision d = decide_quality(c.ms);
    EXPECT_EQ(d.quality, c.quality) << c.ms;
    EXPECT_EQ(d.line, c.line);
  }
}

namespace {
// Feeds `seconds` whole seconds of frames at `fps`; the number of step-downs seen.
int feed(QualityGovernor* g, double fps, int seconds, bool shafts, QualityDecision* d) {
  int steps = 0;
  const int frames = static_cast<int>(fps * seconds);
  for (int i = 0; i < frames; ++i) steps += governor_frame(g, 1000.0 / fps, shafts, d) ? 1 : 0;
  return steps;
}
}  // namespace

TEST(Quality, TheGovernorStepsDownOnceAfterThreeSlowSecondsOfShafts) {
  QualityDecision d;
  QualityGovernor g{true};
  EXPECT_EQ(feed(&g, 20, 2, true, &d), 0);  // two slow seconds: not yet
  EXPECT_EQ(feed(&g, 40, 1, true, &d), 0);  // a good one starts the count again
  EXPECT_EQ(feed(&g, 20, 2, true, &d), 0);
  EXPECT_EQ(feed(&g, 20, 10, false, &d), 0);  // slow without the shafts: not exact's fault
  EXPECT_EQ(feed(&g, 20, 3, true, &d), 1);
  EXPECT_EQ(d.quality, ShaftQuality::Fast);
  EXPECT_EQ(
      d.line,
      "kelvaron: quality: fast (frames fell to 20.0 a second with the exact light shafts over the last 3 s)");
  // Once down, never again, and never back up: the quality cannot flap.
  EXPECT_EQ(feed(&g, 10, 10, true, &d), 0);
  EXPECT_EQ(feed(&g, 200, 10, true, &d), 0);
}

TEST(Quality, AGovernorNotArmedNeverSteps) {
  QualityDecision d;
  QualityGovernor g;  // a quality given, or auto chose fast
  EXPECT_EQ(feed(&g, 5, 20, true, &d), 0);
}
