// The fullscreen window's display mode while the user switches to other programs and
// back (internal to the Windows backend).
#pragma once

#include <windows.h>

// Asks the display for width x height at the desktop's depth; ChangeDisplaySettings'
// answer (DISP_CHANGE_SUCCESSFUL when it took the mode).
LONG fullscreen_switch_mode(int width, int height);

// The demo's fullscreen window from its creation to its destruction: only this window's
// activation changes moves the display mode.
void fullscreen_begin(HWND window, int width, int height);
void fullscreen_end();

// WM_ACTIVATEAPP: `active` false when another program's window became active.
void fullscreen_activate_app(HWND window, bool active);
