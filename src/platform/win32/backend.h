// What the Windows backend's services share among themselves (internal).
#pragma once

#include <windows.h>

#include "platform/events.h"

// video: true when video_init was asked for no visible window (capture, tests).
bool video_headless();

// video: whether the process's window station is shown on a screen (false for a
// service's, or over a remote shell): windows waiting for a click must not open elsewhere.
bool desktop_visible();

// gl_window: the demo's window while it exists, else null (the owner of message boxes).
HWND demo_window();

// events: the demo window's procedure, and the queue it feeds poll_event from.
LRESULT CALLBACK demo_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
void discard_window_events();
