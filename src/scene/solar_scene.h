// The solar-system scene: the sun with its nine planets, the skybox, the camera,
// the light shafts and the music-driven animation state, plus the credits it draws
// over itself at the end of its frame. Built once during loading; main thread with
// the GL context current.
#pragma once
#include "gfx/vec.h"
#include "scene/light_shafts.h"
#include "scene/planet.h"
#include "scene/scene_animation.h"
#include "scene/skybox.h"
#include "scene/triggers.h"
#include "scene/view_sizes.h"
#include "sys/display_settings.h"

struct CreditsRoll;

// The title/credits/greetings the frame draws last. The director supplies both the
// roll and its draw operation, so the scene needs nothing of the text library; with
// either missing no credits are drawn.
struct SceneCredits {
  CreditsRoll* roll = nullptr;
  void (*draw)(CreditsRoll* roll, float t) = nullptr;
};

struct SolarScene {
  SceneCredits credits;
  Vec3 eye;  // camera, rewritten every frame
  Vec3 centre;
  Vec3 up;
  Planet* sun;  // root of the body tree; children are the nine planets
  Skybox* skybox;
  SceneAnimation anim;
  LightShafts shafts;
  ViewSizes sizes;

  // One frame at demo time t (seconds), after the director's clear and the frame's
  // events. Parts that failed to build (a null sun, skybox or child) are skipped and
  // the rest still draws. Leaves framebuffer 0, program 0, texture unit 0 active,
  // the window viewport and the modelview matrix as it found it.
  void renderFrame(float t);
  // What renderFrame(t) moves on besides drawing (the light-shaft ramps, the orbit
  // scale, the sun's glow), without drawing: a frame that is computed but not shown
  // leaves the scene as a drawn one would.
  void advanceWithoutDrawing(float t);

  // The music events (see triggers.h for when they fire).
  void startLightShafts(float t) { ::startLightShafts(anim, t); }
  void openOrbits(float t) { ::openOrbits(anim, t); }
  void pulseLightShafts(float t) { ::pulseLightShafts(anim, t); }
  void startSunGlow(float t);

 private:
  void drawSilhouettes(float t, float s);
  void drawLitBodies(float t, float s);
  void findBrightBoxes();
};

// Builds the scene and logs its set-up lines. Null only if the record itself could
// not be allocated; a body, the skybox or a GL object that failed is left out (null)
// or empty, and the frame draws what there is.
SolarScene* createSolarScene(SceneCredits credits, const DisplaySettings& settings);

// Gives every off-screen target the framebuffer size in `sizes` (the window's stays),
// releasing the old ones: the next frame draws through the new ones.
void resizeSceneTargets(SolarScene& scene, int32_t framebufferWidth, int32_t framebufferHeight);

// Applies one event to the scene.
void fireSceneEvent(SolarScene& scene, SceneEvent event, float t);
// Fires, in table order, every rule whose instrument plays in its channel of the
// row (`channelCount` cells, channel 0 first).
void dispatchRowEvents(SolarScene& scene, const XmNote* cells, int channelCount, float t);
