// The terminal on POSIX systems: termios for the key modes, ioctl for the width.
//
// Keys are read with canonical input and echo off and VMIN = VTIME = 0, so a read
// returns at once with whatever was typed; signal generation stays on, so Ctrl-C still
// interrupts. The modes found are kept in a record the signal handler can reach, and
// tcsetattr, which the handler calls, is safe in a handler.
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstring>  // memmove

#include "platform/console.h"
#include "platform/terminal.h"
#include "platform/terminal_keys.h"

namespace {

termios g_saved{};
// Set only once g_saved holds the modes to restore; lock-free, so a handler reads it.
std::atomic<bool> g_changed{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// Bytes read but not yet taken as keys (several keys typed between two questions).
unsigned char g_pending[64];
int g_pending_count = 0;

void restore_modes() {
  if (g_changed.exchange(false)) tcsetattr(STDIN_FILENO, TCSANOW, &g_saved);
}

}  // namespace

bool terminal_input() { return isatty(STDIN_FILENO) != 0; }

bool terminal_output() { return isatty(STDOUT_FILENO) != 0; }

int terminal_columns() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return 80;
  return size.ws_col;
}

bool terminal_keys_begin() {
  if (g_changed.load() || !terminal_input() || tcgetattr(STDIN_FILENO, &g_saved) != 0) return false;
  termios keys = g_saved;
  keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  keys.c_cc[VMIN] = 0;
  keys.c_cc[VTIME] = 0;
  g_changed.store(true);
  if (tcsetattr(STDIN_FILENO, TCSANOW, &keys) != 0) {
    restore_modes();  // a partial change is undone
    return false;
  }
  g_pending_count = 0;
  return true;
}

void terminal_keys_end() { restore_modes(); }

TerminalKey terminal_read_key() {
  if (!g_changed.load()) return TerminalKey::kNone;
  if (g_pending_count == 0) {
    const ssize_t n = read(STDIN_FILENO, g_pending, sizeof g_pending);
    if (n <= 0) return TerminalKey::kNone;
    g_pending_count = static_cast<int>(n);
  }
  int used = 0;
  const TerminalKey key = terminal_parse_key(g_pending, g_pending_count, &used);
  g_pending_count -= used;
  std::memmove(g_pending, g_pending + used, static_cast<size_t>(g_pending_count));
  return key;
}

void terminal_watch_stop_signals() {
  set_stop_signal_hook(restore_modes);
  install_stop_signals();
  // A reader that goes away (`| head`) makes the next write fail, which the tool reports
  // and ends on, the terminal restored, rather than ending the process on the spot.
  signal(SIGPIPE, SIG_IGN);
}
