#include "platform/console.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace {

// Written by the handler, read by the loops: lock-free, so safe in a handler.
std::atomic<int> g_signal{0};
std::atomic<void (*)()> g_hook{nullptr};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<void (*)()>::is_always_lock_free);

extern "C" void on_stop_signal(int signal) {
  if (void (*hook)() = g_hook.load(); hook != nullptr) hook();
  g_signal.store(signal, std::memory_order_relaxed);
}

}  // namespace

bool stderr_is_terminal() { return isatty(STDERR_FILENO) != 0; }

bool stderr_takes_escapes() { return true; }

void install_stop_signals() {
  struct sigaction action {};
  action.sa_handler = on_stop_signal;
  sigemptyset(&action.sa_mask);
  // One request per signal kind: the handler goes after the first, so a second
  // Ctrl-C ends a run whose shutdown hangs.
  action.sa_flags = SA_RESETHAND;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

int stop_signal() { return g_signal.load(std::memory_order_relaxed); }

const char* stop_signal_name(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
  }
}

void request_stop(int signal) { g_signal.store(signal, std::memory_order_relaxed); }

void set_stop_signal_hook(void (*hook)()) { g_hook.store(hook); }
