// The display settings a benchmark draws with: a window of the given size with its own
// aspect ratio, square off-screen targets, post-processing on, as the dialog's
// preselection has them.
#pragma once

#include "sys/display_settings.h"

inline DisplaySettings bench_display_settings(int width, int height, int framebuffer = 512) {
  DisplaySettings s;
  s.width = width;
  s.height = height;
  s.aspect = static_cast<float>(width) / static_cast<float>(height);
  s.framebuffer_width = s.framebuffer_height = framebuffer;
  s.postprocessing = 1;
  return s;
}
