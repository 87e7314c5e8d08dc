// The console as kelvaron-xm play and the demo meet it on Windows: the keys come as the
// console's input records (the test writes them into a console of its own with
// WriteConsoleInput, as a person's typing would arrive), the status line is read back
// from the console's screen, and a closed console lets the shutdown run.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "music/xm_play_test_song.h"
#include "platform/console.h"
#include "platform/win32/console_event.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using Status = PlayStatus;

// kelvaron-xm play in a console of the test's own, its input and screen shared.
class PlayInConsole {
 public:
  explicit PlayInConsole(const std::vector<fs::path>& modules, const std::wstring& options = L"") {
    FreeConsole();
    if (AllocConsole() == 0) return;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    input_ = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, share, &inherit, OPEN_EXISTING, 0, nullptr);
    screen_ = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, share, &inherit, OPEN_EXISTING, 0, nullptr);
    GetConsoleMode(input_, &modes_before_);
    std::wstring command = L"\"" + fs::path(KELVARON_XM_EXE).wstring() + L"\" play";
    for (const fs::path& m : modules) command += L" \"" + m.wstring() + L"\"";
    command += options;
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = input_;
    start.hStdOutput = screen_;
    start.hStdError = screen_;
    started_ = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start,
                              &process_) != 0;
  }
  ~PlayInConsole() {
    if (started_) {
      if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 9);
      CloseHandle(process_.hProcess);
      CloseHandle(process_.hThread);
    }
    CloseHandle(input_);
    CloseHandle(screen_);
    FreeConsole();
  }
  PlayInConsole(const PlayInConsole&) = delete;
  PlayInConsole& operator=(const PlayInConsole&) = delete;

  bool started() const { return started_; }

  // Each character as a key pressed and let go; the arrows by their virtual key.
  void type(const std::wstring& keys) {
    std::vector<INPUT_RECORD> records;
    for (wchar_t c : keys) {
      const SHORT scan = VkKeyScanW(c);
      add_key(records, static_cast<WORD>(scan & 0xFF), c, (scan & 0x100) != 0 ? SHIFT_PRESSED : 0);
    }
    write(records);
  }
  void arrow(WORD vk) {
    std::vector<INPUT_RECORD> records;
    add_key(records, vk, 0, ENHANCED_KEY);
    write(records);
  }

  // A busy machine may hold the tool for seconds: the waits are generous.
  bool wait_for(const std::function<bool(const Status&)>& want, double seconds = 10) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    do {
      read_status();
      if (status_.seen && want(status_)) return true;
      Sleep(20);
    } while (Clock::now() < end);
    return false;
  }
  void drain(int ms) {
    Sleep(static_cast<DWORD>(ms));
    read_status();
  }
  const Status& status() const { return status_; }
  const std::string& line() const { return line_; }

  DWORD modes() const {
    DWORD mode = 0;
    GetConsoleMode(input_, &mode);
    return mode;
  }
  DWORD modes_before() const { return modes_before_; }

  // The exit status once the tool has ended, within `ms`; -1 when it did not.
  int exit_status(DWORD ms = 5000) {
    if (WaitForSingleObject(process_.hProcess, ms) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return static_cast<int>(code);
  }

 private:
  static void add_key(std::vector<INPUT_RECORD>& records, WORD vk, wchar_t c, DWORD state) {
    INPUT_RECORD r{};
    r.EventType = KEY_EVENT;
    r.Event.KeyEvent.wRepeatCount = 1;
    r.Event.KeyEvent.wVirtualKeyCode = vk;
    r.Event.KeyEvent.wVirtualScanCode = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    r.Event.KeyEvent.uChar.UnicodeChar = c;
    r.Event.KeyEvent.dwControlKeyState = state;
    r.Event.KeyEvent.bKeyDown = TRUE;
    records.push_back(r);
    r.Event.KeyEvent.bKeyDown = FALSE;
    records.push_back(r);
  }
  void write(const std::vector<INPUT_RECORD>& records) {
    DWORD written = 0;
    ASSERT_NE(WriteConsoleInputW(input_, records.data(), static_cast<DWORD>(records.size()), &written), 0);
    ASSERT_EQ(written, records.size());
  }
  // The status line: the screen's row under the cursor.
  void read_status() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(screen_, &info) == 0) return;
    char text[512] = {};
    DWORD got = 0;
    const DWORD width = static_cast<DWORD>(std::min<SHORT>(info.dwSize.X, sizeof text - 1));
    if (ReadConsoleOutputCharacterA(screen_, text, width, COORD{0, info.dwCursorPosition.Y}, &got) == 0) return;
    line_.assign(text, got);
    read_play_status(line_, &status_);
  }

  HANDLE input_ = INVALID_HANDLE_VALUE;
  HANDLE screen_ = INVALID_HANDLE_VALUE;
  DWORD modes_before_ = 0;
  PROCESS_INFORMATION process_{};
  bool started_ = false;
  std::string line_;
  Status status_;
};

class XmPlayConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kelvaron-xm-console-" + std::to_string(GetCurrentProcessId()));
    fs::create_directories(dir_);
    module_ = write_play_test_song(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  fs::path dir_;
  fs::path module_;
};
}  // namespace

// Space pauses, the arrows jump an order, the digits and ! mute and unmute channels,
// h/l and H/L seek, q quits at once; line input and echo are off while it plays and
// the console's modes are back afterwards.
TEST_F(XmPlayConsole, KeysPauseJumpMuteSeekAndQuit) {
  PlayInConsole play({module_}, L" --solo 2,3 --mute 3");
  ASSERT_TRUE(play.started());
  ASSERT_TRUE(play.wait_for([](const Status& s) { return s.muted == "1,3,4" && s.row > 0; })) << play.line();
  EXPECT_EQ(play.modes() & (ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT), 0u) << "keys without echo or Enter";
  EXPECT_NE(play.modes() & ENABLE_PROCESSED_INPUT, 0u) << "Ctrl-C stays a stop signal";
  play.arrow(VK_RIGHT);
  ASSERT_TRUE(play.wait_for([](const Status& s) { return s.order == 1 && s.seconds < 9; })) << "right: " << play.line();
  play.arrow(VK_LEFT);
  ASSERT_TRUE(play.wait_for([](const Status& s) { return s.order == 0; })) << "left: " << play.line();
  play.type(L"1");
  ASSERT_TRUE(play.wait_for([](const Status& s) { return s.muted == "3,4"; })) << play.line();
  play.type(L"49");  // channel 9: the song has four
  ASSERT_TRUE(play.wait_for([](const Status& s) { return s.muted == "3"; })) << play.line();
  play.type(L"!");
  ASSERT_TRUE(play.wait_for([](const Status& s) { return s.muted.empty(); })) << play.line();
  play.type(L"0");
  play.drain(300);
  EXPECT_EQ(play.status().muted, "") << "channel 10: the song has four";
  play.type(L" ");
  ASSERT_TRUE(play.wait_for([](const Status& s) { return s.paused; })) << play.line();
  play.drain(300);  // the blocks handed to the device before the pause are still heard
  const Status held = play.status();
  play.drain(1200);
  EXPECT_EQ(play.status().row, held.row) << "the time stands while paused";
  play.type(L" ");
  ASSERT_TRUE(play.wait_for([&](const Status& s) { return !s.paused && s.row != held.row; })) << play.line();
  play.type(L"L");
  ASSERT_TRUE(play.wait_for([](const Status& s) { return s.seconds >= 10; })) << "L: " << play.line();
  play.type(L"H");
  ASSERT_TRUE(play.wait_for([](const Status& s) { return s.seconds < 5; })) << "H: " << play.line();
  play.type(L"hhhhhhhhhh");  // not before the song's start
  ASSERT_TRUE(play.wait_for([](const Status& s) { return s.seconds == 0; })) << "h: " << play.line();
  const auto typed = Clock::now();
  play.type(L"lllll");  // five seconds on: further than the song gets by playing meanwhile
  ASSERT_TRUE(play.wait_for([&](const Status& s) {
    return s.seconds >= 5 && s.seconds >= std::chrono::duration<double>(Clock::now() - typed).count() + 2;
  })) << "l: " << play.line();
  const auto asked = Clock::now();
  play.type(L"q");
  EXPECT_EQ(play.exit_status(1000), 0) << "q quits within a second";
  EXPECT_LT(Clock::now() - asked, std::chrono::seconds(1));
  EXPECT_EQ(play.modes(), play.modes_before()) << "the console's modes are back";
}

// n and p move between the songs given; n after the last one ends the play.
TEST_F(XmPlayConsole, NextAndPreviousSong) {
  const fs::path shorter = write_play_test_song(dir_, 3);  // 11 s
  PlayInConsole play({module_, shorter});
  ASSERT_TRUE(play.started());
  ASSERT_TRUE(play.wait_for([](const Status& s) { return s.length == 23; })) << play.line();
  play.type(L"n");
  ASSERT_TRUE(play.wait_for([](const Status& s) { return s.length == 11; })) << "n: " << play.line();
  play.type(L"p");
  ASSERT_TRUE(play.wait_for([](const Status& s) { return s.length == 23; })) << "p: " << play.line();
  play.type(L"nn");
  EXPECT_EQ(play.exit_status(), 0);
}

// A closed console (or a logoff, or a shutdown) is held in the handler: the system ends
// the process as soon as it returns, and the normal shutdown would never run. Ctrl-C
// returns at once, the request recorded.
TEST(ConsoleEvents, CloseIsHeldWhileTheShutdownRuns) {
  console_set_close_wait(3000);
  request_stop(0);
  std::atomic<bool> returned{false};
  const auto start = Clock::now();
  std::thread system([&] {
    console_event(CTRL_CLOSE_EVENT);
    returned = true;
  });
  for (int i = 0; i < 200 && stop_signal() == 0; ++i) Sleep(10);
  EXPECT_EQ(stop_signal(), 1) << "a hang-up";
  EXPECT_FALSE(returned.load()) << "returned while the shutdown had yet to run";
  system.join();
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(2900));
  request_stop(0);
  EXPECT_EQ(console_event(CTRL_C_EVENT), TRUE);
  EXPECT_EQ(stop_signal(), 2);
  request_stop(0);
}
