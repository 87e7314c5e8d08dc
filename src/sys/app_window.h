// The one demo window with its GL context. Main thread only.
#pragma once

#include "sys/display_settings.h"

struct GlWindow;

struct AppWindow {
  void* instance = nullptr;    // the process; kept for symmetry, unused here
  GlWindow* window = nullptr;  // window, drawing surface and GL context together
  DisplaySettings* settings = nullptr;
};

// The window's class name and title.
inline constexpr const char* kWindowTitle = "...";

// Opens the window (fullscreen switches the display mode) with a double-buffered GL
// context made current. 1 on success, 0 on failure (the reason is in
// platform_last_error()); what was made is left for destroy_gl_window.
int create_gl_window(AppWindow* app);
// Releases what exists; safe after a partial creation.
void destroy_gl_window(AppWindow* app);
