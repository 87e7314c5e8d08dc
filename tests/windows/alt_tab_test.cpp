// The fullscreen demo while the user switches to another program and back, on a desktop
// whose display modes can change (the test runs on a wine virtual desktop, see
// CMakeLists.txt). First the window procedure's own part, with the activation messages
// sent to a fullscreen window of this process, then the demo as a user runs it: another
// window brought to the front, and the demo's taskbar button, as it were, clicked again.
// Note that wine's default window procedure also minimises a fullscreen window and
// restores the mode when it sees WM_ACTIVATEAPP, so under wine these tests check what
// the demo's own handling does (it keeps the message from the default procedure), but
// would not notice that handling gone.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "platform/gl_window.h"
#include "platform/video.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr int kDemoSeconds = 12;

struct Mode {
  int width = 0, height = 0;
  bool operator==(const Mode&) const = default;
};

Mode current_mode() {
  DEVMODEA m{};
  m.dmSize = sizeof m;
  if (EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &m) == 0) return {};
  return {static_cast<int>(m.dmPelsWidth), static_cast<int>(m.dmPelsHeight)};
}

// Under a full-system emulator everything takes many times as long: KELVARON_WAIT_SCALE
// (set by that stage of the tests) stretches every wait by its factor.
int scaled(int ms) {
  const char* text = std::getenv("KELVARON_WAIT_SCALE");
  const int factor = text != nullptr ? std::atoi(text) : 1;
  return factor > 1 ? ms * factor : ms;
}

// Polls `done` with the message queue kept moving, for up to `ms` milliseconds (scaled).
template <class F>
bool wait_until(F done, int ms) {
  const int limit = scaled(ms);
  for (int waited = 0; waited < limit; waited += 20) {
    if (done()) return true;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) != 0) DispatchMessageA(&msg);
    Sleep(20);
  }
  return done();
}

struct Search {
  DWORD process;
  HWND found;
};

BOOL CALLBACK find_visible(HWND window, LPARAM param) {
  auto* s = reinterpret_cast<Search*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid != s->process || !IsWindowVisible(window)) return TRUE;
  s->found = window;
  return FALSE;
}

HWND window_of(DWORD process) {
  Search s{process, nullptr};
  EnumWindows(find_visible, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

// The other program the user switches to: a plain window of this process.
HWND make_other_window() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "kelvaron test: another program";
  RegisterClassA(&wc);
  return CreateWindowExA(0, wc.lpszClassName, "another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                         400, 300, nullptr, nullptr, wc.hInstance, nullptr);
}

// The program's full path: it starts in a working directory of its own.
std::string demo_path() {
  char full[MAX_PATH];
  const DWORD n = GetFullPathNameA(KELVARON_DEMO_EXE, MAX_PATH, full, nullptr);
  return n > 0 && n < MAX_PATH ? std::string(full) : std::string(KELVARON_DEMO_EXE);
}

struct Demo {
  PROCESS_INFORMATION pi{};
  bool start() {
    CreateDirectoryA("alt_tab_run", nullptr);
    std::string command = "\"" + demo_path() + "\" --no-setup --fullscreen --size " + std::to_string(kWidth) +
                          "x" + std::to_string(kHeight) + " --seconds " + std::to_string(kDemoSeconds);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    return CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, "alt_tab_run", &si,
                          &pi) != 0;
  }
  bool running() const { return WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT; }
  ~Demo() {
    if (pi.hProcess == nullptr) return;
    if (running()) TerminateProcess(pi.hProcess, 99);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
};

bool covers_screen(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return IsIconic(window) == 0 && r.left == 0 && r.top == 0 && r.right == kWidth && r.bottom == kHeight;
}

TEST(AltTab, TheWindowHandsTheDesktopModeBackAndTakesItsOwnAgain) {
  const Mode desktop = current_mode();
  const Mode demo_mode{kWidth, kHeight};
  ASSERT_NE(desktop, demo_mode) << "the desktop already has the demo's mode";
  ASSERT_TRUE(video_init(false));
  GlWindowDesc desc;
  desc.width = kWidth;
  desc.height = kHeight;
  desc.fullscreen = true;
  desc.title = "kelvaron test: fullscreen";
  GlWindow* w = gl_window_create(desc);
  ASSERT_NE(w, nullptr) << platform_last_error();
  HWND window = FindWindowA(nullptr, desc.title);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(current_mode(), demo_mode);

  SendMessageA(window, WM_ACTIVATEAPP, FALSE, 0);
  EXPECT_EQ(current_mode(), desktop);
  EXPECT_NE(IsIconic(window), 0);
  SendMessageA(window, WM_ACTIVATEAPP, FALSE, 0);  // again: nothing more happens
  EXPECT_EQ(current_mode(), desktop);

  SendMessageA(window, WM_ACTIVATEAPP, TRUE, 0);
  EXPECT_EQ(current_mode(), demo_mode);
  EXPECT_TRUE(covers_screen(window));

  gl_window_destroy(w);
  video_quit();
  EXPECT_EQ(current_mode(), desktop);
}

TEST(AltTab, TheDesktopGetsItsModeBackAndTheDemoGoesOnAfterwards) {
  const Mode desktop = current_mode();
  const Mode demo_mode{kWidth, kHeight};
  ASSERT_NE(desktop, demo_mode) << "the desktop already has the demo's mode";
  Demo demo;
  ASSERT_TRUE(demo.start()) << "cannot start " << KELVARON_DEMO_EXE << " (error " << GetLastError() << ")";

  HWND window = nullptr;
  ASSERT_TRUE(wait_until([&] { return (window = window_of(demo.pi.dwProcessId)) != nullptr; }, 60000))
      << "the demo's window did not appear";
  ASSERT_TRUE(wait_until([&] { return current_mode() == demo_mode; }, 10000))
      << "no switch to the demo's mode";

  // Away: another window comes to the front.
  HWND other = make_other_window();
  ASSERT_NE(other, nullptr);
  SetForegroundWindow(other);
  EXPECT_TRUE(wait_until([&] { return current_mode() == desktop; }, 10000)) << "the desktop mode is not back";
  EXPECT_TRUE(wait_until([&] { return IsIconic(window) != 0; }, 10000)) << "the demo did not minimise";
  wait_until([] { return false; }, 1500);
  EXPECT_TRUE(demo.running()) << "the demo ended while the user was away";

  // Back: the user brings the demo to the front again.
  ShowWindow(window, SW_RESTORE);
  SetForegroundWindow(window);
  EXPECT_TRUE(wait_until([&] { return current_mode() == demo_mode; }, 10000))
      << "the demo's mode is not back";
  EXPECT_TRUE(wait_until([&] { return covers_screen(window); }, 10000))
      << "the demo's window does not cover the screen again";
  DestroyWindow(other);

  // It goes on to its end as if nothing had happened, and gives the desktop back.
  ASSERT_EQ(WaitForSingleObject(demo.pi.hProcess, static_cast<DWORD>(scaled(120000))), WAIT_OBJECT_0)
      << "the demo did not end";
  DWORD status = 99;
  GetExitCodeProcess(demo.pi.hProcess, &status);
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(current_mode(), desktop);
}

}  // namespace
