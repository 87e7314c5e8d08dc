// The debug log: one plain-text file, debug.txt in the working directory (or a folder
// the user names), flushed after every call so it is complete even if the process
// dies. Every write is checked. Main thread only.
#pragma once

// Creates debug.txt (replacing an earlier one) and writes its header. 1 or 0.
int log_open();
// The same in `directory` (which must exist) instead of the working directory.
int log_open_in(const char* directory);
// Writes the closing rule and closes the file. False when a write to the log failed
// at any time (see log_failure).
bool log_close();
// printf into the log, then flush. Adds nothing: callers end their lines.
void log_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// While paused, lines are dropped. The parts of the program that a machine chooses for
// itself (the fast light shafts, made where the exact ones are slow) are set up paused,
// so the log holds the same lines on every machine.
void log_pause(bool paused);
// The first failed write to the log, as "writing debug.txt failed: No space left on
// device"; null while every write succeeded. After a failure the log takes no more lines
// but the program goes on: whether that ends the run is the caller's choice.
const char* log_failure();
// Reads one GL error code and logs it when nonzero.
void log_gl_error();
