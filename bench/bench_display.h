// The display settings a benchmark draws with: a window of the given size with its own
// aspect ratio, square off-screen targets, post-processing on, as the dialog's
// preselection has them.
#pragma once

#include <cstdio>

#include "platform/gl_window.h"
#include "platform/video.h"
#include "sys/display_settings.h"
#include "sys/gl_entry_points.h"

inline DisplaySettings bench_display_settings(int width, int height, int framebuffer = 512) {
  DisplaySettings s;
  s.width = width;
  s.height = height;
  s.aspect = static_cast<float>(width) / static_cast<float>(height);
  s.framebuffer_width = s.framebuffer_height = framebuffer;
  s.postprocessing = 1;
  return s;
}

// A hidden window of the given size with its GL context current and the entry points
// loaded; null, with the reason on stderr, when there is none. Needs video_init.
inline GlWindow* bench_window(int width, int height) {
  GlWindowDesc desc;
  desc.width = width;
  desc.height = height;
  desc.hidden = true;
  GlWindow* window = gl_window_create(desc);
  if (window != nullptr && load_gl_extensions() == 1) return window;
  std::fprintf(stderr, "GL: %s\n", platform_last_error());
  return nullptr;
}

// "WxH/FB" as the benchmarks' --runs give it; false, with a line on stderr, otherwise.
inline bool parse_bench_run(const char* text, int* width, int* height, int* framebuffer) {
  if (std::sscanf(text, "%dx%d/%d", width, height, framebuffer) == 3) return true;
  std::fprintf(stderr, "--runs: expected WxH/FB, got %s\n", text);
  return false;
}
