// The message queue of the main thread. poll_event takes one message without waiting
// and dispatches it; the demo window's procedure turns the messages the demo cares
// about into events, which poll_event then hands out.
#include "platform/events.h"

#include <deque>

#include "platform/vk.h"
#include "platform/win32/backend.h"
#include "platform/win32/fullscreen.h"

namespace {
std::deque<PlatformEvent> g_pending;
// The left button is down over the window, which holds the mouse; and where it was last.
bool g_captured = false;
int g_mouse_x = 0, g_mouse_y = 0;
}  // namespace

LRESULT CALLBACK demo_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SYSCOMMAND:
      // The low four bits of the command are the system's own. No screen saver and no
      // monitor power-down while the demo runs; and no system menu from Alt or F10: its
      // modal loop would hold the frames (the music playing on) until the next key.
      // Alt+F4 and the close box still arrive, as SC_CLOSE.
      switch (wparam & 0xFFF0) {
        case SC_SCREENSAVE:
        case SC_MONITORPOWER:
        case SC_KEYMENU: return 0;
        default: break;
      }
      break;
    case WM_ACTIVATEAPP:
      // Handled here alone: the display mode and the window are the demo's to manage.
      fullscreen_activate_app(window, wparam != FALSE);
      return 0;
    case WM_CLOSE:
    case WM_DESTROY:
      // Only a request: the window goes when the program tears it down.
      g_pending.push_back({EventKind::kClose, 0, 0});
      return 0;
    case WM_KEYDOWN:
      g_pending.push_back({EventKind::kKeyDown, static_cast<int>(wparam), 0, GetKeyState(VK_SHIFT) < 0});
      if (wparam == vk::kEscape) return 0;
      break;
    case WM_CHAR:
      g_pending.push_back({EventKind::kChar, 0, static_cast<int>(wparam & 0xFF)});
      if ((wparam & 0xFF) == 27) return 0;
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE: {
      PlatformEvent e;
      e.kind = message == WM_LBUTTONDOWN ? EventKind::kMouseDown
               : message == WM_LBUTTONUP ? EventKind::kMouseUp
                                         : EventKind::kMouseMove;
      // Signed 16-bit client coordinates: a drag held beyond the window goes negative.
      e.x = static_cast<int16_t>(LOWORD(lparam));
      e.y = static_cast<int16_t>(HIWORD(lparam));
      g_mouse_x = e.x;
      g_mouse_y = e.y;
      if (message == WM_LBUTTONDOWN) {
        g_captured = true;
        SetCapture(window);
      }
      if (message == WM_LBUTTONUP) {
        g_captured = false;
        ReleaseCapture();
      }
      g_pending.push_back(e);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // The mouse taken away mid-drag (another window, a system menu, a dialog): the
      // button's release will not come here, so the drag ends where the mouse was last.
      if (g_captured) {
        g_captured = false;
        g_pending.push_back({EventKind::kMouseUp, 0, 0, false, g_mouse_x, g_mouse_y});
      }
      return 0;
    default: break;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

void discard_window_events() { g_pending.clear(); }

bool poll_event(PlatformEvent* event) {
  *event = PlatformEvent{};
  if (g_pending.empty()) {
    MSG message;
    if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) == 0) return false;
    if (message.message == WM_QUIT) {
      event->kind = EventKind::kClose;
      return true;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
    if (g_pending.empty()) return true;  // a message, but none the demo reacts to
  }
  *event = g_pending.front();
  g_pending.pop_front();
  return true;
}

int16_t key_state_word(int vk) { return static_cast<int16_t>(GetAsyncKeyState(vk)); }

void cursor_position(int* x, int* y) {
  POINT p{0, 0};
  GetCursorPos(&p);
  *x = p.x;
  *y = p.y;
}

void push_test_event(const PlatformEvent& event) { g_pending.push_back(event); }
