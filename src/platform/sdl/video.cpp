/*
 * Starts SDL's video subsystem at most once, picks the offscreen driver for headless runs unless
 * one is named, and tells whether a real display is in use and how large the desktop is.
 */
#include "platform/video.h"

#include <SDL.h>

#include <cstdio>   // snprintf() for the reasons
#include <cstdlib>  // getenv() for the display variables
#include <cstring>

#include "platform/desktop_source.h"

namespace {
bool g_started = false;

bool env_set(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && v[0] != '\0';
}

bool is_offscreen_driver(const char* driver) {
  return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}
}  // namespace

bool video_init(bool headless) {
  // A second call returns at once, without setting the hints again.
  if (g_started) return true;
  // A timeout's TERM must end scripted runs the usual way; we handle SDL_QUIT too.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  const bool asked = env_set("SDL_VIDEODRIVER");
  // An SDL_VIDEODRIVER that the user set wins over headless.
  if (headless && !asked) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // Without any display variable, this fails with a hint of what to do instead of SDL's own error.
  if (!headless && !asked && !env_set("DISPLAY") && !env_set("WAYLAND_DISPLAY")) {
    platform_set_error(
        "no display: DISPLAY is not set (use --headless, or SDL_VIDEODRIVER=offscreen, to run without one)");
    return false;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    char text[256];
    std::snprintf(text, sizeof text, "cannot open the display: %s", SDL_GetError());
    platform_set_error(text);
    return false;
  }
  g_started = true;
  return true;
}

void video_quit() {
  if (!g_started) return;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  g_started = false;
}

// The offscreen and dummy drivers count as no display.
bool video_has_display() { return g_started && !is_offscreen_driver(SDL_GetCurrentVideoDriver()); }

void desktop_source_size(int* width, int* height) {
  SDL_DisplayMode mode{};
  // Only display 0 is read; the size is 0 by 0 when video is not started or the mode cannot be
  // read.
  if (g_started && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    *width = mode.w;
    *height = mode.h;
  } else {
    *width = 0;
    *height = 0;
  }
}
