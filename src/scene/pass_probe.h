// A hook into the scene frame pass by pass: when a probe is set, the frame calls it
// each time a stretch of its work is done, naming the stretch. Benchmarks set one (and
// wait for the driver inside it), as does the GL error check (--gl-check); the demo
// otherwise leaves it unset, and the frame then only tests one pointer per stretch.
// Main thread.
#pragma once

enum class ScenePass {
  Sky,          // the director's clear, lights, camera and the skybox
  SunPasses,    // the sun layer's three surface passes (with their clears)
  ChainCopy,    // a copy step of the layer's post-processing chain
  Bloom,        // the bloom step of the chain
  Bodies,       // body meshes (silhouette and lit) and the light-shaft target's clear
  GlowOverlay,  // one glow overlay of the sun layer
  LightShafts,  // the light-shaft composite
  Credits,      // the title, credits and greetings
};
inline constexpr int kScenePassCount = 8;

using ScenePassProbe = void (*)(ScenePass finished);

// The stretch's name as reports give it ("sun bloom"); never null.
const char* scenePassName(ScenePass pass);

// Null removes the probe (the default).
void setScenePassProbe(ScenePassProbe probe);
// The probe set now (null when none): one who sets a probe for a while calls the one it
// found from its own and puts it back after.
ScenePassProbe scenePassProbe();
// Called by the frame at the end of each stretch.
void scenePassDone(ScenePass finished);
