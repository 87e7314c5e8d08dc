// One window with an OpenGL 2.1 compatibility context, double-buffered, 24-bit depth
// or more. Main thread only; the context is current on it from create to destroy.
#pragma once

struct GlWindowDesc {
  int width = 640;  // client-area size in pixels
  int height = 480;
  bool fullscreen = false;  // switch the display mode; the window covers the screen
  bool hidden = false;      // tests: a context without a visible window
  const char* title = "";
};

struct GlWindow;  // opaque

// Null on failure; platform_last_error() says why. Needs video_init().
GlWindow* gl_window_create(const GlWindowDesc& desc);
// Releases the context, the window and, in fullscreen, restores the desktop mode.
void gl_window_destroy(GlWindow* window);
void gl_window_swap(GlWindow* window);
// Asks the driver to wait for the display's refresh at each swap (vertical sync). False,
// with platform_last_error() saying why, when the driver refuses.
bool gl_window_wait_for_display(GlWindow* window);
void gl_window_set_title(GlWindow* window, const char* text);
void gl_window_drawable_size(GlWindow* window, int* width, int* height);
