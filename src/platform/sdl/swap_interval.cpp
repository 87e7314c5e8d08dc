/*
 * Asks for vertical sync on the current GL context; on failure SDL's reason becomes the platform
 * error.
 */
#include <SDL.h>

#include "platform/gl_window.h"
#include "platform/video.h"

bool gl_window_wait_for_display(GlWindow* /*window*/) {
  if (SDL_GL_SetSwapInterval(1) == 0) return true;
  platform_set_error(SDL_GetError());
  return false;
}
