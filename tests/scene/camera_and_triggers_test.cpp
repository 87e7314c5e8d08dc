// Camera path, skybox size and the music trigger table.
#include <gtest/gtest.h>

#include "scene/camera.h"
#include "scene/solar_scene.h"
#include "scene/triggers.h"

namespace {

struct CameraCase {
  float t;
  float eyeY;
  float eyeZ;
  float skybox;
};

// In this table eye.y falls linearly from 50 to 0 over 50 s, eye.z stays 5 above it, and the
// skybox is twice eye.z (25 s gives 25, 30, 60). After 50 s the pose stays fixed.
TEST(Camera, FliesInForFiftySecondsThenRests) {
  const CameraCase cases[] = {
      {0, 50, 55, 110}, {25, 25, 30, 60}, {50, 0, 5, 10}, {60, 0, 5, 10}, {1000, 0, 5, 10},
  };
  for (const CameraCase& c : cases) {
    const CameraPose pose = cameraPoseAt(c.t);
    EXPECT_EQ(pose.eye.x, 0.0f) << c.t;
    EXPECT_FLOAT_EQ(pose.eye.y, c.eyeY) << c.t;
    EXPECT_FLOAT_EQ(pose.eye.z, c.eyeZ) << c.t;
    EXPECT_FLOAT_EQ(skyboxSizeFor(pose), c.skybox) << c.t;
    // Only the sum of the centre's components is checked, not each component.
    EXPECT_EQ(pose.centre.x + pose.centre.y + pose.centre.z, 0.0f);
    EXPECT_EQ(pose.up.y, 1.0f);
  }
  // Continuous where the flight ends.
  EXPECT_NEAR(cameraPoseAt(50.001f).eye.z, cameraPoseAt(49.999f).eye.z, 0.01f);
}

// The note is always 49, so only the instrument field differs between cells.
XmNote cell(uint8_t instrument) { return XmNote{49, instrument, 0, 0, 0}; }

struct TriggerCase {
  const char* row;
  std::vector<std::pair<int, uint8_t>> cells;  // channel, instrument
  int channels;
  std::vector<SceneEvent> fired;
};

// Rules pair a channel with an instrument: 25/33 opens the orbits, 25/32 starts the light shafts,
// 26/34 starts the sun glow and 20/9 pulses the shafts. Output follows the rule table, not channel
// order; cells on 20, 26, 25 fire shafts, glow, pulse.
TEST(Triggers, RowsFireTheirRulesInTableOrder) {
  using E = SceneEvent;
  const TriggerCase cases[] = {
      {"empty row", {}, 32, {}},
      {"33 on 25", {{25, 33}}, 32, {E::OpenOrbits}},
      {"32 on 25", {{25, 32}}, 32, {E::StartLightShafts}},
      {"34 on 26", {{26, 34}}, 32, {E::StartSunGlow}},
      {"9 on 20", {{20, 9}}, 32, {E::PulseLightShafts}},
      {"all channels at once",
       {{20, 9}, {26, 34}, {25, 32}},
       32,
       {E::StartLightShafts, E::StartSunGlow, E::PulseLightShafts}},
      {"right instrument, wrong channel", {{24, 32}, {26, 33}, {21, 9}}, 32, {}},
      {"instrument in the note field only", {}, 32, {}},
      {"rule channels beyond the song", {{20, 9}}, 21, {E::PulseLightShafts}},
      {"too few channels for any rule", {{20, 9}}, 20, {}},
  };
  for (const TriggerCase& c : cases) {
    // The row always holds 32 cells, while the channel count passed can be smaller. With 21
    // channels, channel 20 still matches; with 20 it lies outside the song and fires nothing.
    std::vector<XmNote> row(32, cell(0));
    for (auto [channel, instrument] : c.cells) row[channel] = cell(instrument);
    // This puts 32 in the note field of channel 25 with instrument 0. Only the instrument field
    // may trigger a rule.
    if (std::string(c.row) == "instrument in the note field only") row[25].note = 32;
    // kTriggerRuleCount is enough room for every rule firing on one row.
    SceneEvent out[kTriggerRuleCount];
    const int n = matchTriggers(row.data(), c.channels, out);
    EXPECT_EQ(std::vector<SceneEvent>(out, out + n), c.fired) << c.row;
  }
  SceneEvent out[kTriggerRuleCount];
  // A null row matches nothing and returns 0.
  EXPECT_EQ(matchTriggers(nullptr, 32, out), 0);
}

TEST(Triggers, DispatchAppliesTheEventsToTheScene) {
  SolarScene scene{};
  Planet sun{};
  scene.sun = &sun;
  std::vector<XmNote> row(32, cell(0));
  row[25] = cell(33);
  row[26] = cell(34);
  row[20] = cell(9);
  dispatchRowEvents(scene, row.data(), 32, 61.0f);
  EXPECT_EQ(scene.anim.orbitsOpenTime, 61.0f);
  EXPECT_FALSE(scene.anim.lightShaftsOn) << "33 opens the orbits, it does not start the shafts";
  EXPECT_TRUE(sun.glow.started);
  EXPECT_EQ(sun.glow.startTime, 61.0f);
  EXPECT_EQ(scene.anim.pulseTime, 61.0f);

  // On the second dispatch channel 25 carries 32 instead of 33, so the shafts start and the orbit
  // time stays at 61. Channel 26 still carries 34, yet the glow start time is not moved.
  row[25] = cell(32);
  dispatchRowEvents(scene, row.data(), 32, 62.0f);
  EXPECT_TRUE(scene.anim.lightShaftsOn);
  EXPECT_EQ(scene.anim.lightShaftPhaseStart, 62.0f);
  EXPECT_EQ(scene.anim.orbitsOpenTime, 61.0f);
  EXPECT_EQ(sun.glow.startTime, 61.0f) << "the glow starts only once";

  // A value-initialised scene has no sun, so the glow event has nothing to act on while the other
  // events still apply.
  SolarScene bodiless{};
  dispatchRowEvents(bodiless, row.data(), 32, 63.0f);  // no sun: the glow event is a no-op
  EXPECT_TRUE(bodiless.anim.lightShaftsOn);
}

}  // namespace
