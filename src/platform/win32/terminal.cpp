// The terminal on Windows: the console. _getch reads a key without echo or waiting for
// Enter whatever the console's modes, so nothing is changed and nothing needs putting
// back; the console's stop signals (platform/console.h) serve as they are.
#include <windows.h>
#include <conio.h>  // _kbhit(), _getch()
#include <io.h>     // _isatty(), _fileno()

#include <cstdio>  // stdin, stdout

#include "platform/console.h"
#include "platform/terminal.h"

namespace {

bool g_reading = false;

// _getch's prefixes of the extended keys, and the arrows' codes after them.
constexpr int kExtended = 0xE0;
constexpr int kFunction = 0;
constexpr int kLeftCode = 75;
constexpr int kRightCode = 77;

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
  g_reading = terminal_input();
  return g_reading;
}

void terminal_keys_end() { g_reading = false; }

TerminalKey terminal_read_key() {
  if (!g_reading || _kbhit() == 0) return TerminalKey::kNone;
  const int c = _getch();
  if (c == kExtended || c == kFunction) {
    const int code = _getch();
    if (code == kLeftCode) return TerminalKey::kLeft;
    if (code == kRightCode) return TerminalKey::kRight;
    return TerminalKey::kOther;
  }
  return terminal_char_key(c);
}

void terminal_watch_stop_signals() { install_stop_signals(); }
