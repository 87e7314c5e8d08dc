// The process's console: whether stderr is a terminal, and the stop signals. SIGINT,
// SIGTERM and SIGHUP end a run the way Escape does: the loop that is running (the main
// loop or the capture) sees the request, stops, and the normal shutdown follows (music
// stopped, files completed, log closed). The process then exits with 128 + the
// signal's number. A second signal of the same kind ends the process at once.
#pragma once

// True when stderr is a terminal (a person watching), false for a file or a pipe.
bool stderr_is_terminal();

// Whether stderr's terminal takes escape sequences (erasing to the line's end). Windows
// consoles take them once their virtual-terminal processing is on, which this asks for
// (and puts back at exit); a console that refuses it (before Windows 10) answers false.
bool stderr_takes_escapes();

// Installs the handlers. Call once, on the main thread, before the window opens.
void install_stop_signals();

// The number of the signal that asked the run to stop, or 0.
int stop_signal();

// The exit status for a run that ended because of `signal`: 128 + its number.
inline int stop_signal_status(int signal) { return 128 + signal; }

// "SIGINT", "SIGTERM", "SIGHUP", or "a signal".
const char* stop_signal_name(int signal);

// Records `signal` as a stop request, as the handler does (tests).
void request_stop(int signal);
// A function the handler calls first, on each stop signal, before the request is
// recorded: something that must be undone at once even if the shutdown never comes
// (a terminal's modes). On POSIX systems it runs inside the signal handler, so it may
// call only async-signal-safe functions. nullptr removes it.
void set_stop_signal_hook(void (*hook)());
