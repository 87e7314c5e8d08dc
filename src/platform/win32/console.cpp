#include "platform/console.h"

#include <windows.h>
#include <io.h>  // _isatty(), _fileno()

#include <atomic>
#include <csignal>
#include <cstdio>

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

// One request per run: a second event while the shutdown is under way ends the
// process at once, as the default handler would.
BOOL WINAPI on_console_event(DWORD event) {
  const int signal = signal_of(event);
  if (signal == 0) return FALSE;
  if (void (*hook)() = g_hook.load(); hook != nullptr) hook();
  int none = 0;
  return g_signal.compare_exchange_strong(none, signal) ? TRUE : FALSE;
}

}  // namespace

bool stderr_is_terminal() { return _isatty(_fileno(stderr)) != 0; }

void install_stop_signals() { SetConsoleCtrlHandler(on_console_event, TRUE); }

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
