// Video start-up: chooses the display backend. Main thread only.
#pragma once

// Starts the video subsystem. When no display is reachable (no X11 or Wayland server)
// and no driver was asked for, this fails with a reason, rather than rendering into a
// hidden surface nobody sees. `headless` asks for the off-screen driver explicitly
// (tests, capture); SDL_VIDEODRIVER=offscreen in the environment does the same.
bool video_init(bool headless);
void video_quit();

// True when the active backend shows windows to a person (not the off-screen driver).
bool video_has_display();

// Size of the primary screen in pixels (the desktop mode); 0 x 0 when unknown.
void video_desktop_size(int* width, int* height);
// Tests: make video_desktop_size() report this size (0 x 0 ends the override).
void video_override_desktop_size(int width, int height);

// The last failure of a platform call, for messages; never null.
const char* platform_last_error();
void platform_set_error(const char* text);
