#include "scene/pass_probe.h"

namespace {
ScenePassProbe g_probe = nullptr;
}

void setScenePassProbe(ScenePassProbe probe) { g_probe = probe; }

void scenePassDone(ScenePass finished) {
  if (g_probe != nullptr) g_probe(finished);
}
