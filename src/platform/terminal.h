// The terminal an interactive command-line tool runs in: keys read as they are pressed,
// the width of its lines, and the stop signals.
//
// Key reading changes the terminal's modes (no echo, no waiting for Enter); those found
// at the start are put back on every way out: terminal_keys_end on a normal end, and the
// stop signals' handler at once, before the tool even sees the request, so that a tool
// stopped by a second signal, or hung in its shutdown, still leaves the terminal usable.
// Main thread only.
#pragma once

// A printable ASCII key is its own character ('n', 'H', '1', '!'); q and Q are both kQ.
enum class TerminalKey : int {
  kNone = 0,
  kEscape = 0x1B,
  kSpace = ' ',
  kQ = 'q',
  kLeft = 0x100,
  kRight,
  kOther,
};

// The key of a byte typed alone: printable ASCII is its character, anything else kOther.
inline TerminalKey terminal_char_key(int c) {
  if (c == 'Q') return TerminalKey::kQ;
  if (c == 0x1B) return TerminalKey::kEscape;
  return c >= ' ' && c < 0x7F ? static_cast<TerminalKey>(c) : TerminalKey::kOther;
}

// The character of a printable key; 0 for the others.
inline char terminal_key_char(TerminalKey key) {
  const int c = static_cast<int>(key);
  return c >= ' ' && c < 0x7F ? static_cast<char>(c) : '\0';
}

// Whether standard input, respectively standard output, is a terminal.
bool terminal_input();
bool terminal_output();

// The width of standard output's terminal in characters; 80 when it cannot be told.
int terminal_columns();

// Starts reading keys from standard input. False (and nothing changed) when it is no
// terminal or its modes cannot be set.
bool terminal_keys_begin();
// Puts the modes found by terminal_keys_begin back; harmless when they are.
void terminal_keys_end();
// The next key pressed, without waiting: kNone when there is none.
TerminalKey terminal_read_key();

// The console's stop signals (platform/console.h: SIGINT, SIGTERM and SIGHUP, or a
// console's Ctrl-C, Ctrl-Break and close on Windows) ask the tool to stop, read with
// stop_signal(); their handler puts the terminal's modes back first. A closed pipe
// (SIGPIPE) no longer ends the tool: the write fails instead.
void terminal_watch_stop_signals();
