/*
 * Holds one optional callback that the frame calls at the end of each pass, and maps passes to
 * report names.
 */
#include "scene/pass_probe.h"

namespace {
ScenePassProbe g_probe = nullptr;
}

void setScenePassProbe(ScenePassProbe probe) { g_probe = probe; }

ScenePassProbe scenePassProbe() { return g_probe; }

void scenePassDone(ScenePass finished) {
  // The null check lets the frame call this unconditionally at each stretch's end.
  if (g_probe != nullptr) g_probe(finished);
}

const char* scenePassName(ScenePass pass) {
  switch (pass) {
    case ScenePass::Sky: return "sky";
    case ScenePass::SunPasses: return "sun surface passes";
    case ScenePass::ChainCopy: return "sun chain copy";
    case ScenePass::Bloom: return "sun bloom";
    case ScenePass::Bodies: return "bodies";
    case ScenePass::GlowOverlay: return "sun glow overlay";
    case ScenePass::LightShafts: return "light shafts";
    case ScenePass::Credits: return "credits";
  }
  // Reached only for a value outside the enumerators, such as a cast integer, so the result is
  // never null.
  return "unknown pass";
}
