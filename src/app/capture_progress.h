// Progress of a capture on stderr: on a terminal one line rewritten in place (frames
// done of the total, frames per second, time left); otherwise, for logs and pipes, a
// plain line every few seconds. Main thread.
#pragma once

#include <chrono>
#include <cstdio>

struct CaptureProgress {
  using Clock = std::chrono::steady_clock;
  std::FILE* out = stderr;
  bool terminal = false;
  bool escapes = true;  // the terminal erases to the line's end on "ESC [ K"
  int shown = 0;        // the length of the line on screen, where it has to be blanked by hand
  int total = 0;  // frames to write
  Clock::time_point started;
  Clock::time_point last_report;
};

// Starts counting `total` frames; `terminal` says whether `out` is a terminal, `escapes`
// whether it takes escape sequences (a console that refuses them is rewritten with a
// carriage return and spaces over the rest of the old line).
void progress_start(CaptureProgress* p, int total, std::FILE* out, bool terminal, bool escapes = true);
// After each frame written: reports `done` frames when a report is due.
void progress_frame(CaptureProgress* p, int done);
// The last report, with a line end.
void progress_finish(CaptureProgress* p, int done);

// The text of one report: "frame 120/3601  2.1 fps  28:30 left".
void progress_format(char* text, int size, int done, int total, double seconds_spent);
