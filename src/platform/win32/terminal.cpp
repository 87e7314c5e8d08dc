// The terminal on Windows: the console. Keys are read as the console's input records
// (ReadConsoleInput), each key pressed one key-down record with its character, taken
// only when PeekConsoleInput shows one waiting, so a read never blocks. The console's
// line input and echo are switched off while keys are read. Wine's console on a Unix
// terminal reads the terminal only when a program looks at its records: it counts none
// (GetNumberOfConsoleInputEvents, all that the C runtime's _kbhit asks) until then, so
// the keys never reached the player, and the terminal went on echoing them.
// Processed input stays on, so Ctrl-C still arrives as the console's stop signal. The
// modes found are put back at the end and, by the stop signals' hook, at once.
#include <windows.h>
#include <io.h>  // _isatty(), _fileno()

#include <atomic>
#include <cstdio>  // stdin, stdout

#include "platform/console.h"
#include "platform/terminal.h"

namespace {

HANDLE g_input = nullptr;
DWORD g_saved = 0;
// Set only once g_saved holds the modes to restore; the console's handler thread reads it.
std::atomic<bool> g_changed{false};

void restore_modes() {
  if (g_changed.exchange(false)) SetConsoleMode(g_input, g_saved);
}

// The key of one input record; kNone for what is no key pressed (a key let go, a
// modifier alone, the mouse, a resize).
TerminalKey key_of(const INPUT_RECORD& record) {
  if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) return TerminalKey::kNone;
  const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
  if (key.wVirtualKeyCode == VK_LEFT) return TerminalKey::kLeft;
  if (key.wVirtualKeyCode == VK_RIGHT) return TerminalKey::kRight;
  const wchar_t c = key.uChar.UnicodeChar;
  if (c == 0) return TerminalKey::kNone;
  return c < 0x80 ? terminal_char_key(c) : TerminalKey::kOther;
}

}  // namespace

bool terminal_input() { return _isatty(_fileno(stdin)) != 0; }

bool terminal_output() { return _isatty(_fileno(stdout)) != 0; }

int terminal_columns() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info)) return 80;
  const int width = info.srWindow.Right - info.srWindow.Left + 1;
  return width > 0 ? width : 80;
}

bool terminal_keys_begin() {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (g_changed.load() || input == INVALID_HANDLE_VALUE || GetConsoleMode(input, &mode) == 0) return false;
  g_input = input;
  g_saved = mode;
  g_changed.store(true);
  const DWORD keys = (mode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT)) | ENABLE_PROCESSED_INPUT;
  if (SetConsoleMode(input, keys) == 0) {
    g_changed.store(false);
    return false;
  }
  return true;
}

void terminal_keys_end() { restore_modes(); }

TerminalKey terminal_read_key() {
  if (!g_changed.load()) return TerminalKey::kNone;
  for (;;) {
    INPUT_RECORD record{};
    DWORD waiting = 0;
    if (PeekConsoleInputW(g_input, &record, 1, &waiting) == 0 || waiting == 0) return TerminalKey::kNone;
    DWORD read = 0;
    if (ReadConsoleInputW(g_input, &record, 1, &read) == 0 || read == 0) return TerminalKey::kNone;
    if (const TerminalKey key = key_of(record); key != TerminalKey::kNone) return key;
  }
}

void terminal_watch_stop_signals() {
  set_stop_signal_hook(restore_modes);
  install_stop_signals();
}
