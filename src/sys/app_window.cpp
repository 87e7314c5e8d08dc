/*
 * Opens and closes the demo's GL window from the display settings, returning 1 or 0 on open and
 * clearing the window pointer on close.
 */
#include "sys/app_window.h"

#include "platform/gl_window.h"

int create_gl_window(AppWindow* app) {
  const DisplaySettings& s = *app->settings;
  GlWindowDesc desc;
  desc.width = s.width;
  desc.height = s.height;
  desc.fullscreen = s.fullscreen != 0;
  desc.title = kWindowTitle;
  app->window = gl_window_create(desc);
  return app->window != nullptr ? 1 : 0;
}

void destroy_gl_window(AppWindow* app) {
  gl_window_destroy(app->window);  // also restores the desktop mode and the cursor
  app->window = nullptr;
}
