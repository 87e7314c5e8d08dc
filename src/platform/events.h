// The window's message queue and the key, button and cursor state, read without
// waiting. Main thread only.
#pragma once
#include <cstdint>

enum class EventKind { kClose, kKeyDown, kChar, kMouseDown, kMouseMove, kMouseUp, kOther };

struct PlatformEvent {
  EventKind kind = EventKind::kOther;
  int key = 0;   // kKeyDown: virtual-key code (vk.h)
  int code = 0;  // kChar: character code 0..255 (Latin-1); 27 for Escape
  bool shift = false;  // kKeyDown: a Shift key was held
  int x = 0, y = 0;    // kMouse*: the cursor in window pixels, origin top left (left button only)
};

// Takes the next waiting event, if any. A window close, a close box and a TERM signal
// all arrive as kClose.
bool poll_event(PlatformEvent* event);

// The async key-state word of a virtual key: bit 15 set while the key is down.
int16_t key_state_word(int vk);

// Cursor position in screen coordinates.
void cursor_position(int* x, int* y);

// Tests: queue an event as if it came from the window system.
void push_test_event(const PlatformEvent& event);
