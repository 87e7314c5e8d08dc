#include "platform/console.h"

#include <windows.h>
#include <io.h>  // _isatty(), _fileno()

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/win32/console_event.h"

namespace {

// The numbers the rest of the program reports (128 + number as the exit status); a
// console's close and Ctrl-Break events count as a hang-up and a termination.
constexpr int kInterrupt = 2;
constexpr int kHangUp = 1;
constexpr int kTerminate = 15;

// Written by the console's handler thread, read by the loops.
std::atomic<int> g_signal{0};
std::atomic<void (*)()> g_hook{nullptr};
static_assert(std::atomic<int>::is_always_lock_free);

int signal_of(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT: return kInterrupt;
    case CTRL_BREAK_EVENT: return kTerminate;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: return kHangUp;
    default: return 0;
  }
}

// How long a close, logoff or shutdown event is held: longer than the system waits
// (5 s for a closed console), so that it is the process's own exit, or the system, that
// ends the wait, never the handler's return.
std::atomic<DWORD> g_close_wait{30000};

// The console mode stderr had before its virtual-terminal processing was switched on.
HANDLE g_escapes_console = nullptr;
DWORD g_escapes_mode = 0;

void restore_console_mode() { SetConsoleMode(g_escapes_console, g_escapes_mode); }

}  // namespace

// One request per run: a second Ctrl-C or Ctrl-Break while the shutdown is under way ends
// the process at once, as the default handler would. The system ends the process as soon
// as the handler returns from a close, logoff or shutdown event, whatever the program is
// doing: the handler waits instead, so that the normal shutdown runs (temporary files
// removed, the last frame completed, the log closed) and exits with its own status.
BOOL WINAPI console_event(DWORD event) {
  const int signal = signal_of(event);
  if (signal == 0) return FALSE;
  if (void (*hook)() = g_hook.load(); hook != nullptr) hook();
  int none = 0;
  const bool first = g_signal.compare_exchange_strong(none, signal);
  if (signal == kHangUp) {
    Sleep(g_close_wait.load());
    return TRUE;
  }
  return first ? TRUE : FALSE;
}

void console_set_close_wait(DWORD milliseconds) { g_close_wait.store(milliseconds); }

bool stderr_is_terminal() { return _isatty(_fileno(stderr)) != 0; }

bool stderr_takes_escapes() {
  HANDLE console = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (console == INVALID_HANDLE_VALUE || GetConsoleMode(console, &mode) == 0) return false;
  if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0) return true;
  if (SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) == 0) return false;
  if (g_escapes_console == nullptr) {
    g_escapes_console = console;
    g_escapes_mode = mode;
    std::atexit(restore_console_mode);
  }
  return true;
}

void install_stop_signals() { SetConsoleCtrlHandler(console_event, TRUE); }

int stop_signal() { return g_signal.load(std::memory_order_relaxed); }

const char* stop_signal_name(int signal) {
  switch (signal) {
    case kInterrupt: return "SIGINT";
    case kTerminate: return "SIGTERM";
    case kHangUp: return "SIGHUP";
    default: return "a signal";
  }
}

void request_stop(int signal) { g_signal.store(signal, std::memory_order_relaxed); }

void set_stop_signal_hook(void (*hook)()) { g_hook.store(hook); }
