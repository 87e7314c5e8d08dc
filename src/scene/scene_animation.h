// The scene's time-driven state that the music starts: the light-shaft swell and
// decay with the growth of the system, the opening of the orbits and the light-shaft
// pulses. Pure arithmetic on demo times (float seconds), no GL, so it is tested alone.
#pragma once

// Light-shaft strength: set-up value, peak of the swell, and the settled level.
inline constexpr float kLightShaftWeightStart = 5.65f;
inline constexpr float kLightShaftWeightPeak = 50.0f;
inline constexpr float kLightShaftWeightSettled = 5.65f;

// Demo time at which the orbits open by themselves when no music event opens them.
inline constexpr float kOrbitsOpenByDefault = 1000.0f;

struct SceneAnimation {
  float pulseTime = 0.0f;         // demo time of the last pulse event
  float systemScale = 0.5f;       // uniform scale of the whole body tree
  bool lightShaftsOn = false;     // switched on once, never off
  bool lightShaftsRising = true;  // swell phase; false for the rest of the run
  float lightShaftPhaseStart = 0.0f;
  float orbitsOpenTime = kOrbitsOpenByDefault;
};

// Events. A second startLightShafts changes nothing; openOrbits restarts the opening
// every time; a pulse only shows once the swell and the fall are over.
void startLightShafts(SceneAnimation& anim, float t);
void openOrbits(SceneAnimation& anim, float t);
void pulseLightShafts(SceneAnimation& anim, float t);

// One frame's step of the light-shaft animation (no-op while the shafts are off).
// The steps add per-frame elapsed times, so the ramps run faster at higher frame
// rates; `weight` is the light-shaft strength uniform.
void advanceLightShafts(SceneAnimation& anim, float& weight, float t);

// The sun's orbit scale at time t: growing from 0 to 1 over the two seconds after the
// orbits opened, `current` unchanged before they open.
float orbitScaleAt(const SceneAnimation& anim, float current, float t);
