// The demo's window against what Windows itself does around it: the power manager, the
// system menu's modal loop, message boxes over an always-on-top window, window stations
// nobody sees, and windows clamped to the screen's size.
#include <gtest/gtest.h>
#include <windows.h>
#include <GL/gl.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/dialog.h"
#include "platform/events.h"
#include "platform/gl_window.h"
#include "platform/message_box.h"
#include "platform/video.h"
#include "platform/win32/backend.h"

namespace {
// A shown demo window for the length of a test.
struct ShownWindow {
  GlWindow* window = nullptr;
  explicit ShownWindow(bool hidden = false, int width = 320, int height = 240) {
    video_init(hidden);
    GlWindowDesc desc;
    desc.width = width;
    desc.height = height;
    desc.hidden = hidden;
    desc.title = "kelvaron window test";
    window = gl_window_create(desc);
  }
  ~ShownWindow() {
    gl_window_destroy(window);
    video_quit();
  }
};

// Drains the queue as the frame loop does; true when a close request came.
bool pump() {
  bool closed = false;
  PlatformEvent e;
  for (int i = 0; i < 200; ++i) {
    while (poll_event(&e)) closed |= e.kind == EventKind::kClose;
    Sleep(1);
  }
  return closed;
}

// The window's procedure with a spy in front that notes a menu loop begun, and ends it
// at once so that a failing test does not hang in it.
WNDPROC g_demo_proc = nullptr;
std::atomic<int> g_menu_loops{0};
LRESULT CALLBACK spy_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_ENTERMENULOOP) {
    ++g_menu_loops;
    EndMenu();
  }
  return CallWindowProcW(g_demo_proc, window, message, wparam, lparam);
}
}  // namespace

// The display stays on while the window is shown (the power manager asks no window
// since Vista), and is left to the system again once it is gone; a hidden window
// (capture, tests) asks nothing.
TEST(DemoWindow, KeepsTheDisplayOnWhileShown) {
  SetThreadExecutionState(ES_CONTINUOUS);
  {
    ShownWindow shown;
    ASSERT_NE(shown.window, nullptr) << platform_last_error();
    const EXECUTION_STATE during = SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED);
    EXPECT_EQ(during, ES_CONTINUOUS | ES_DISPLAY_REQUIRED);
  }
  EXPECT_EQ(SetThreadExecutionState(ES_CONTINUOUS), static_cast<EXECUTION_STATE>(ES_CONTINUOUS));
  {
    ShownWindow hidden(true);
    ASSERT_NE(hidden.window, nullptr) << platform_last_error();
    EXPECT_EQ(SetThreadExecutionState(ES_CONTINUOUS), static_cast<EXECUTION_STATE>(ES_CONTINUOUS));
  }
}

// Alt or F10 (SC_KEYMENU) opens no system menu, whose modal loop would hold the frames;
// Alt+F4 still closes the window.
TEST(DemoWindow, AltAndF10OpenNoMenuAltF4StillCloses) {
  ShownWindow shown;
  ASSERT_NE(shown.window, nullptr) << platform_last_error();
  HWND window = demo_window();
  ASSERT_NE(window, nullptr);
  g_demo_proc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&spy_proc)));
  g_menu_loops = 0;
  SetForegroundWindow(window);
  pump();
  SendMessageW(window, WM_SYSCOMMAND, SC_KEYMENU, 0);           // F10, or Alt let go
  SendMessageW(window, WM_SYSCOMMAND, SC_KEYMENU | 0x2, ' ');   // Alt+Space, low bits set
  PostMessageW(window, WM_SYSKEYDOWN, VK_MENU, 0x20380001);     // Alt pressed and let go
  PostMessageW(window, WM_SYSKEYUP, VK_MENU, static_cast<LPARAM>(0xC0380001u));
  PostMessageW(window, WM_SYSKEYDOWN, VK_F10, 0x00440001);
  PostMessageW(window, WM_SYSKEYUP, VK_F10, static_cast<LPARAM>(0xC0440001u));
  EXPECT_FALSE(pump());
  EXPECT_EQ(g_menu_loops.load(), 0) << "the system menu's loop was entered";
  PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);  // what Alt+F4 becomes
  EXPECT_TRUE(pump()) << "Alt+F4 asks the demo to close";
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_demo_proc));
}

// A message box (a shader's error) is owned by the always-on-top demo window: it opens
// above it, never behind, where the demo would look hung.
TEST(DemoWindow, MessageBoxesLieAboveTheWindow) {
  ShownWindow shown;
  ASSERT_NE(shown.window, nullptr) << platform_last_error();
  HWND window = demo_window();
  ASSERT_NE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0) << "the window stays always on top";
  HWND owner = reinterpret_cast<HWND>(-1);
  LONG ex_style = 0;
  std::thread user([&] {
    for (int i = 0; i < 1000; ++i) {
      HWND box = FindWindowW(L"#32770", nullptr);
      if (box != nullptr && IsWindowVisible(box)) {
        owner = GetWindow(box, GW_OWNER);
        ex_style = GetWindowLongW(box, GWL_EXSTYLE);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        return;
      }
      Sleep(10);
    }
  });
  message_box_set_interactive(true);
  message_box("shader error (test)", nullptr, BoxIcon::kError);
  message_box_set_interactive(false);
  user.join();
  EXPECT_EQ(owner, window);
  EXPECT_NE(ex_style & WS_EX_TOPMOST, 0) << "above other programs' windows too";
}

// On a window station nobody sees (a service's, a remote shell's) the setup dialog
// fails with its reason, and a message box goes to stderr, instead of waiting forever.
TEST(DemoWindow, NoVisibleDesktopNoWaiting) {
  HWINSTA shown = GetProcessWindowStation();
  HWINSTA unseen = CreateWindowStationW(L"kelvaron-unseen", 0, WINSTA_ALL_ACCESS, nullptr);
  ASSERT_NE(unseen, nullptr) << GetLastError();
  ASSERT_NE(SetProcessWindowStation(unseen), 0);
  EXPECT_FALSE(desktop_visible());
  static const DialogControl kControls[] = {{ControlKind::kDefaultButton, 1, "OK", 10, 10, 40, 14, true, true}};
  DialogTemplate t{};
  t.caption = "Unseen";
  t.font = "MS Shell Dlg";
  t.font_points = 8;
  t.width = 100;
  t.height = 40;
  t.controls = kControls;
  t.control_count = 1;
  const int result = run_dialog(t, [](DialogState& s, unsigned, uintptr_t, intptr_t) -> intptr_t {
    s.end(1);
    return 1;
  });
  message_box_set_interactive(true);
  message_box("unseen (test)", nullptr, BoxIcon::kError);  // must return at once
  message_box_set_interactive(false);
  SetProcessWindowStation(shown);
  CloseWindowStation(unseen);
  EXPECT_EQ(result, -1);
  EXPECT_NE(std::string(platform_last_error()).find("no desktop is shown"), std::string::npos)
      << platform_last_error();
  EXPECT_TRUE(desktop_visible());
}

// A hidden window (capture) draws into an off-screen target of the size asked for, even
// beyond the screen's, where a window would be clamped to about the screen.
TEST(DemoWindow, HiddenDrawingHasTheWholeSizeBeyondTheScreen) {
  const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN) + 700;
  const int height = GetSystemMetrics(SM_CYVIRTUALSCREEN) + 500;
  ShownWindow hidden(true, width, height);
  ASSERT_NE(hidden.window, nullptr) << platform_last_error();
  int w = 0, h = 0;
  gl_window_drawable_size(hidden.window, &w, &h);
  EXPECT_EQ(w, width);
  EXPECT_EQ(h, height);
  glViewport(0, 0, width, height);
  glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glFinish();
  unsigned char far_corner[4] = {}, near_corner[4] = {};
  glReadPixels(width - 1, height - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, far_corner);
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, near_corner);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ(far_corner[1], 255) << "the far corner drawn";
  EXPECT_EQ(far_corner[0], 0);
  EXPECT_EQ(near_corner[1], 255);
  gl_window_swap(hidden.window);
}
