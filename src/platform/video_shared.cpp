// The parts of the video contract that are the same on every system: the last error's
// text, and the desktop size that tests can set in place of the system's.
#include <cstdio>

#include "platform/desktop_source.h"
#include "platform/video.h"

namespace {
char g_error[256] = "";
int g_override_w = 0;
int g_override_h = 0;
}  // namespace

const char* platform_last_error() { return g_error; }

void platform_set_error(const char* text) { std::snprintf(g_error, sizeof g_error, "%s", text); }

void video_override_desktop_size(int width, int height) {
  g_override_w = width;
  g_override_h = height;
}

void video_desktop_size(int* width, int* height) {
  if (g_override_w > 0 && g_override_h > 0) {
    *width = g_override_w;
    *height = g_override_h;
    return;
  }
  desktop_source_size(width, height);
}
