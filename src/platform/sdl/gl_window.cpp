#include "platform/gl_window.h"

#include <SDL.h>

#include <cstdio>

#include "platform/video.h"

struct GlWindow {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
};

namespace {
void fail(const char* what) {
  char text[256];
  std::snprintf(text, sizeof text, "%s: %s", what, SDL_GetError());
  platform_set_error(text);
}

void request_attributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

// SDL makes a fullscreen window even when the display cannot take the mode asked for:
// it keeps the desktop mode, or takes the closest one, and the picture would fill only
// part of the screen. The switch counts as failed unless the display shows that size.
bool check_display_mode(SDL_Window* window, const GlWindowDesc& desc) {
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) != 0) {
    fail("cannot read the display mode after the switch");
    return false;
  }
  if (mode.w == desc.width && mode.h == desc.height) return true;
  char text[256];
  std::snprintf(text, sizeof text, "the display did not switch to %dx%d (it shows %dx%d)", desc.width,
                desc.height, mode.w, mode.h);
  platform_set_error(text);
  return false;
}

Uint32 window_flags(const GlWindowDesc& desc) {
  Uint32 flags = SDL_WINDOW_OPENGL;
  flags |= desc.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (desc.fullscreen) flags |= SDL_WINDOW_FULLSCREEN;  // a real mode switch, not a desktop-sized window
  return flags;
}
}  // namespace

GlWindow* gl_window_create(const GlWindowDesc& desc) {
  request_attributes();
  auto* w = new GlWindow{};
  const int pos = desc.fullscreen ? 0 : SDL_WINDOWPOS_CENTERED;
  w->window = SDL_CreateWindow(desc.title, pos, pos, desc.width, desc.height, window_flags(desc));
  if (w->window == nullptr) {
    fail("cannot create the window");
    gl_window_destroy(w);
    return nullptr;
  }
  if (desc.fullscreen && !check_display_mode(w->window, desc)) {
    gl_window_destroy(w);
    return nullptr;
  }
  w->context = SDL_GL_CreateContext(w->window);
  if (w->context == nullptr) {
    fail("cannot create the OpenGL context");
    gl_window_destroy(w);
    return nullptr;
  }
  if (SDL_GL_MakeCurrent(w->window, w->context) != 0) {
    fail("cannot make the OpenGL context current");
    gl_window_destroy(w);
    return nullptr;
  }
  SDL_GL_SetSwapInterval(0);  // frames run as fast as the driver allows
  if (desc.fullscreen) SDL_ShowCursor(SDL_DISABLE);
  SDL_DisableScreenSaver();
  return w;
}

void gl_window_destroy(GlWindow* w) {
  if (w == nullptr) return;
  if (w->context != nullptr) {
    SDL_GL_MakeCurrent(w->window, nullptr);
    SDL_GL_DeleteContext(w->context);
  }
  if (w->window != nullptr) {
    const bool fullscreen = (SDL_GetWindowFlags(w->window) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_DestroyWindow(w->window);  // also restores the desktop mode
    if (fullscreen) SDL_ShowCursor(SDL_ENABLE);
  }
  delete w;
}

void gl_window_swap(GlWindow* w) { SDL_GL_SwapWindow(w->window); }

void gl_window_set_title(GlWindow* w, const char* text) { SDL_SetWindowTitle(w->window, text); }

void gl_window_drawable_size(GlWindow* w, int* width, int* height) {
  SDL_GL_GetDrawableSize(w->window, width, height);
}
