// The fullscreen demo among other programs. A user who switches away (Alt-Tab, the
// Windows key, a click on another monitor's window) gets the desktop back as it was: its
// own display mode, and the demo out of the way, minimised. Coming back puts the demo's
// mode back and the window over the whole screen again. The demo itself never stops:
// its clock is the music's position, and the music plays on in the audio thread.
#include "platform/win32/fullscreen.h"

namespace {
struct Fullscreen {
  HWND window = nullptr;
  int width = 0;
  int height = 0;
  bool away = false;  // the desktop mode is back and the window minimised
};
Fullscreen g_fullscreen;
}  // namespace

LONG fullscreen_switch_mode(int width, int height) {
  DEVMODEA mode{};
  mode.dmSize = sizeof mode;
  mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;  // the depth stays the desktop's
  mode.dmPelsWidth = static_cast<DWORD>(width);
  mode.dmPelsHeight = static_cast<DWORD>(height);
  return ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN);
}

void fullscreen_begin(HWND window, int width, int height) { g_fullscreen = {window, width, height, false}; }

void fullscreen_end() { g_fullscreen = {}; }

void fullscreen_activate_app(HWND window, bool active) {
  Fullscreen& f = g_fullscreen;
  if (window != f.window || f.window == nullptr) return;  // windowed, or not ours
  if (!active && !f.away) {
    f.away = true;
    ChangeDisplaySettingsA(nullptr, 0);  // the desktop's own mode, from the registry
    ShowWindow(window, SW_MINIMIZE);
  } else if (active && f.away) {
    f.away = false;
    // Should the display refuse the mode now, the demo goes on in its window at the
    // desktop's top left rather than stopping.
    fullscreen_switch_mode(f.width, f.height);
    ShowWindow(window, SW_RESTORE);
    SetWindowPos(window, HWND_TOP, 0, 0, f.width, f.height, SWP_SHOWWINDOW);
  }
}
