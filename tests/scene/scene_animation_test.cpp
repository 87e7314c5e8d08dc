// The music-started animations: light-shaft swell, fall and pulses with the growth
// of the system; orbit opening; the sun's glow.
#include "scene/scene_animation.h"

#include <gtest/gtest.h>

#include "scene/planet.h"

namespace {

// Steps the animation at a fixed frame rate, as the scene frame would.
struct FrameRun {
  // Value-initialised, so each run starts from the animation's resting state; the tests read its
  // scale, rising flag and phase start directly.
  SceneAnimation anim{};
  // Passed by reference to advanceLightShafts, which rewrites it on each frame.
  float weight = kLightShaftWeightStart;
  float t = 0.0f;
  float fps;
  // Starts at 0 so the first frame sets it; the swell test uses it to check the weight never
  // passes 50.
  float maxWeight = 0.0f;

  explicit FrameRun(float framesPerSecond, float start) : t(start), fps(framesPerSecond) {}

  // Time moves before the step, so the first advance already sees start + 1/fps (about 0.0167 s
  // later at 60 fps).
  void frame() {
    t += 1.0f / fps;
    advanceLightShafts(anim, weight, t);
    if (weight > maxWeight) maxWeight = weight;
  }
  // Accumulated float steps can carry t slightly past `end`.
  void until(float end) {
    while (t < end) frame();
  }
};

// Without startLightShafts, 30 s of frames leave the weight and system scale at their resting
// values.
TEST(LightShaftAnimation, NothingMovesUntilTheShaftsStart) {
  FrameRun run(60.0f, 0.0f);
  run.until(30.0f);
  EXPECT_FLOAT_EQ(run.weight, 5.65f);
  EXPECT_FLOAT_EQ(run.anim.systemScale, 0.5f);
}

// At 10, 60 and 200 fps the swell must land exactly on 50, grow the scale only while rising, and
// settle back to 5.65 within 10 s.
TEST(LightShaftAnimation, SwellsToFiftyThenFallsToTheSettledLevel) {
  for (float fps : {10.0f, 60.0f, 200.0f}) {
    FrameRun run(fps, 60.0f);
    startLightShafts(run.anim, run.t);
    float previousScale = run.anim.systemScale;
    while (run.anim.lightShaftsRising) {
      run.frame();
      EXPECT_GE(run.anim.systemScale, previousScale) << fps;
      previousScale = run.anim.systemScale;
    }
    EXPECT_FLOAT_EQ(run.weight, 50.0f) << fps;
    const float scaleAtPeak = run.anim.systemScale;
    EXPECT_GT(scaleAtPeak, 0.75f) << fps;
    // Worked: 50 - 5.65 = 44.35, times 0.005 / 0.75 is about 0.296, so the scale stays below about
    // 0.796.
    EXPECT_LT(scaleAtPeak, 0.8f) << fps;  // bounded by 0.5 + 0.005 / 0.75 * (50 - 5.65)
    run.until(run.t + 10.0f);
    EXPECT_FLOAT_EQ(run.weight, 5.65f) << fps;
    EXPECT_FLOAT_EQ(run.anim.systemScale, scaleAtPeak) << fps << ": grows only while rising";
    EXPECT_LE(run.maxWeight, 50.0f) << fps;
  }
}

// About 1.4 s from the start to the peak and 1.7 s from the peak to 5.65, each within 0.1 s (six
// frames).
TEST(LightShaftAnimation, PeakAndSettleTimesAtSixtyFramesPerSecond) {
  FrameRun run(60.0f, 60.0f);
  startLightShafts(run.anim, 60.0f);
  while (run.anim.lightShaftsRising) run.frame();
  EXPECT_NEAR(run.t - 60.0f, 1.4f, 0.1f);
  const float peak = run.t;
  while (run.weight > 5.65f) run.frame();
  EXPECT_NEAR(run.t - peak, 1.7f, 0.1f);
}

TEST(LightShaftAnimation, ASecondStartChangesNothing) {
  FrameRun run(60.0f, 60.0f);
  startLightShafts(run.anim, 60.0f);
  run.until(61.0f);
  // A full copy, so the phase start can be compared after the repeated start.
  const SceneAnimation before = run.anim;
  startLightShafts(run.anim, 61.0f);
  EXPECT_EQ(run.anim.lightShaftPhaseStart, before.lightShaftPhaseStart);
  EXPECT_TRUE(run.anim.lightShaftsRising);
  run.until(70.0f);
  startLightShafts(run.anim, 70.0f);
  EXPECT_FALSE(run.anim.lightShaftsRising) << "no way back to the swell";
}

// Pulses before the start or during the swell are ignored; a settled pulse adds 1, then falls 3
// per second for one second.
TEST(LightShaftAnimation, PulsesShowOnlyOnceSettled) {
  FrameRun run(60.0f, 60.0f);
  pulseLightShafts(run.anim, 59.0f);  // before the shafts are on: no effect
  startLightShafts(run.anim, 60.0f);
  run.until(60.5f);
  pulseLightShafts(run.anim, run.t);  // during the swell: no effect
  const float w = run.weight;
  run.frame();
  EXPECT_GT(run.weight, w) << "still swelling";
  run.until(70.0f);
  EXPECT_FLOAT_EQ(run.weight, 5.65f);

  const float t0 = run.t;
  pulseLightShafts(run.anim, t0);
  advanceLightShafts(run.anim, run.weight, t0);
  EXPECT_FLOAT_EQ(run.weight, 6.65f);
  advanceLightShafts(run.anim, run.weight, t0 + 0.5f);
  EXPECT_NEAR(run.weight, 6.65f - 1.5f, 1e-5f);
  advanceLightShafts(run.anim, run.weight, t0 + 0.999f);
  EXPECT_GT(run.weight, 3.65f);
  // At exactly one second the pulse is over and the weight returns to 5.65, not 3.65.
  advanceLightShafts(run.anim, run.weight, t0 + 1.0f);
  EXPECT_FLOAT_EQ(run.weight, 5.65f);
}

TEST(LightShaftAnimation, APulseShortlyBeforeSettlingStillAppliesItsRest) {
  FrameRun run(60.0f, 60.0f);
  startLightShafts(run.anim, 60.0f);
  // Stops at the first frame after the swell where the weight minus half the seconds since the
  // phase start is no longer above 5.65.
  while (run.anim.lightShaftsRising || run.weight - (run.t - run.anim.lightShaftPhaseStart) * 0.5f > 5.65f) {
    run.frame();
  }
  pulseLightShafts(run.anim, run.t - 0.5f);  // half a second before the settling frame
  run.frame();
  // The pulse is timed from its own time, not the frame that applies it: 6.65 - 3 × (0.5 + 1/60)
  // is about 5.10.
  EXPECT_NEAR(run.weight, 6.65f - 3.0f * (0.5f + 1.0f / 60.0f), 1e-3f);
}

struct OrbitCase {
  float t;
  float scale;
};

// With no event the orbits open from t = 1000; each event restarts a linear opening from 0 to 1
// over two seconds.
TEST(OrbitOpening, OpensOverTwoSecondsAndRestartsOnEveryEvent) {
  SceneAnimation anim{};
  float scale = 0.0f;
  scale = orbitScaleAt(anim, scale, 500.0f);
  EXPECT_EQ(scale, 0.0f) << "closed until t = 1000 without an event";
  EXPECT_FLOAT_EQ(orbitScaleAt(anim, 0.0f, 1001.0f), 0.5f);

  openOrbits(anim, 20.0f);
  for (const OrbitCase& c : {OrbitCase{20.5f, 0.25f}, {21.0f, 0.5f}, {22.0f, 1.0f}, {29.0f, 1.0f}}) {
    scale = orbitScaleAt(anim, scale, c.t);
    EXPECT_FLOAT_EQ(scale, c.scale) << c.t;
  }
  openOrbits(anim, 30.0f);
  // 0.001 s after the restart the scale is 0.0005, within the 1e-3 tolerance of 0.
  scale = orbitScaleAt(anim, scale, 30.001f);
  EXPECT_NEAR(scale, 0.0f, 1e-3f) << "back at the sun's centre";
  scale = orbitScaleAt(anim, scale, 31.0f);
  EXPECT_FLOAT_EQ(scale, 0.5f);
}

// Progress grows by the elapsed time / 1000 per call: 2 s gives 0.002, two calls 0.004; 1000 s
// caps it at 1.
TEST(SunGlow, StartsOnceAndGrowsByTheElapsedFractionPerDraw) {
  GlowState glow{};
  startGlow(glow, 60.0f);
  startGlow(glow, 65.0f);
  EXPECT_TRUE(glow.started);
  EXPECT_EQ(glow.startTime, 60.0f);
  advanceGlow(glow, 60.0f);
  EXPECT_EQ(glow.progress, 0.0f) << "still 0 in the frame of the event";
  advanceGlow(glow, 62.0f);
  advanceGlow(glow, 62.0f);
  EXPECT_NEAR(glow.progress, 0.004f, 1e-6f);
  advanceGlow(glow, 1060.0f);
  EXPECT_EQ(glow.progress, 1.0f);
}

TEST(SunGlow, PlanetStartGlowKeepsTheFirstStartTime) {
  Planet sun{};
  sun.startGlow(10.0f);
  sun.startGlow(20.0f);
  EXPECT_EQ(sun.glow.startTime, 10.0f);
}

}  // namespace
