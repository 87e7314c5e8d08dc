// Video start-up on Windows: the desktop is always there; "headless" keeps the demo's
// window hidden (capture, tests), so nobody has to look at it.
#include "platform/video.h"

#include <windows.h>

#include "platform/desktop_source.h"
#include "platform/win32/backend.h"

namespace {
bool g_started = false;
bool g_headless = false;
}  // namespace

bool video_init(bool headless) {
  if (g_started) return true;
  g_headless = headless;
  g_started = true;
  return true;
}

void video_quit() { g_started = false; }

bool video_has_display() { return g_started && !g_headless; }

bool video_headless() { return g_headless; }

// Only the interactive window station, WinSta0, is shown on a screen; a service's, or
// that of a program started over a remote shell, is not, and a dialog or message box
// there would wait forever for a click nobody can make.
bool desktop_visible() {
  USEROBJECTFLAGS flags{};
  HWINSTA station = GetProcessWindowStation();
  if (station == nullptr || GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, nullptr) == 0) {
    return true;  // cannot tell: assume the usual case
  }
  return (flags.dwFlags & WSF_VISIBLE) != 0;
}

void desktop_source_size(int* width, int* height) {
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
