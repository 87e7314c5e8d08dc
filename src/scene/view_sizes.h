// The sizes and the one option the scene's passes need from the display settings,
// copied once at set-up (the settings never change during a run).
#pragma once
#include <cstdint>

#include "sys/display_settings.h"

struct ViewSizes {
  int32_t windowWidth;
  int32_t windowHeight;
  int32_t framebufferWidth;  // size of every off-screen render target
  int32_t framebufferHeight;
  bool postprocessing;  // bloom the sun layer
};

inline ViewSizes viewSizesFrom(const DisplaySettings& settings) {
  return ViewSizes{settings.width, settings.height, settings.framebuffer_width, settings.framebuffer_height,
                   settings.postprocessing != 0};
}
