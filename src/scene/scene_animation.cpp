#include "scene/scene_animation.h"

void startLightShafts(SceneAnimation& anim, float t) {
  if (anim.lightShaftsOn) return;
  anim.lightShaftPhaseStart = t;
  anim.lightShaftsOn = true;
}

void openOrbits(SceneAnimation& anim, float t) { anim.orbitsOpenTime = t; }

void pulseLightShafts(SceneAnimation& anim, float t) { anim.pulseTime = t; }

namespace {

// Swell: the weight and the system scale grow by amounts proportional to the time
// since the swell began, until the weight reaches its peak.
void rise(SceneAnimation& anim, float& weight, float t) {
  const float d = (t - anim.lightShaftPhaseStart) * 0.75f;
  if (weight + d < kLightShaftWeightPeak) {
    weight += d;
  } else {
    weight = kLightShaftWeightPeak;
    anim.lightShaftPhaseStart = t;
    anim.lightShaftsRising = false;
  }
  const float g = (t - anim.lightShaftPhaseStart) * 0.005f;
  anim.systemScale = anim.systemScale + g < 1.0f ? anim.systemScale + g : 1.0f;
}

// Fall back to the settled weight; once there, a pulse less than a second old
// brightens then dims it: 6.65 at the pulse, down towards 3.65 a second later.
void fall(SceneAnimation& anim, float& weight, float t) {
  const float d = (t - anim.lightShaftPhaseStart) * 0.5f;
  if (weight - d > kLightShaftWeightSettled) {
    weight -= d;
    return;
  }
  weight = kLightShaftWeightSettled;
  const float e = t - anim.pulseTime;
  if (e < 1.0f) weight = 1.0f - 3.0f * e + kLightShaftWeightSettled;
}

}  // namespace

void advanceLightShafts(SceneAnimation& anim, float& weight, float t) {
  if (!anim.lightShaftsOn) return;
  if (anim.lightShaftsRising) {
    rise(anim, weight, t);
  } else {
    fall(anim, weight, t);
  }
}

float orbitScaleAt(const SceneAnimation& anim, float current, float t) {
  if (!(t > anim.orbitsOpenTime)) return current;
  const float e = t - anim.orbitsOpenTime;
  return e < 2.0f ? e / 2.0f : 1.0f;
}
