// Video start-up on Windows: the desktop is always there; "headless" keeps the demo's
// window hidden (capture, tests), so nobody has to look at it.
#include "platform/video.h"

#include <windows.h>

#include <cstdio>

#include "platform/win32/backend.h"

namespace {
char g_error[256] = "";
bool g_started = false;
bool g_headless = false;
int g_override_w = 0;
int g_override_h = 0;
}  // namespace

const char* platform_last_error() { return g_error; }

void platform_set_error(const char* text) { std::snprintf(g_error, sizeof g_error, "%s", text); }

bool video_init(bool headless) {
  if (g_started) return true;
  g_headless = headless;
  g_started = true;
  return true;
}

void video_quit() { g_started = false; }

bool video_has_display() { return g_started && !g_headless; }

bool video_headless() { return g_headless; }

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
  DEVMODEA mode{};
  mode.dmSize = sizeof mode;
  if (EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode) != 0) {
    *width = static_cast<int>(mode.dmPelsWidth);
    *height = static_cast<int>(mode.dmPelsHeight);
  } else {
    *width = GetSystemMetrics(SM_CXSCREEN);
    *height = GetSystemMetrics(SM_CYSCREEN);
  }
}
