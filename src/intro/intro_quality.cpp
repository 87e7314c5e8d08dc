// The light shafts' quality, chosen by the program around the director, and where
// the demo stands (for the timedemo's report).
#include "intro/director.h"
#include "intro/intro.h"
#include "music/xm_timeline.h"
#include "scene/solar_scene.h"

// Without a scene the call does nothing, so a quality set before the content is built is not kept.
void intro_set_shaft_quality(ShaftQuality quality) {
  if (g_director.scene != nullptr) setLightShaftQuality(g_director.scene->shafts, quality);
}

ShaftQuality intro_shaft_quality() {
  return g_director.scene != nullptr ? g_director.scene->shafts.quality : ShaftQuality::Exact;
}

bool intro_shafts_showing() { return g_director.scene != nullptr && g_director.scene->anim.lightShaftsOn; }

double intro_time_exact_shafts() {
  return g_director.scene != nullptr ? timeExactLightShafts(g_director.scene->shafts) : 0.0;
}

// Only the orbit test uses t; the shaft and glow tests read the scene as it stands now. A started
// glow gives kEnd even before orbitsOpenTime. With shafts on and orbitsOpenTime 42, t 40 gives
// kShafts and t 42 gives kOrbits.
IntroStage intro_stage(float t) {
  const SolarScene* scene = g_director.scene;
  if (scene == nullptr || !scene->anim.lightShaftsOn) return IntroStage::kBeforeShafts;
  if (scene->sun != nullptr && scene->sun->glow.started) return IntroStage::kEnd;
  return scene->anim.orbitsOpenTime <= t ? IntroStage::kOrbits : IntroStage::kShafts;
}

double intro_song_seconds() {
  if (g_director.song == nullptr) return 0.0;
  // The callback ignores every row; the walk is run only for the total frame count it returns, so
  // 2646000 frames at 44100 give 60 seconds.
  const int64_t frames = xm_row_timeline(g_director.song, -1, [](const XmRowStart&) {});
  return static_cast<double>(frames) / kXmOutputRate;
}
