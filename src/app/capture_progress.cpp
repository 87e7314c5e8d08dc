/*
 * Formats and prints a capture's progress reports. progress_start records the output mode and
 * start time, progress_frame sends a report only when enough time has passed since the last one,
 * and progress_finish always sends a final report ending in a newline. Each report's text comes
 * from progress_format, and report writes it in one of three ways, depending on whether the output
 * is a terminal and whether it takes escape sequences.
 */
#include "app/capture_progress.h"

#include <cstring>

namespace {

// How often a report goes out: often enough on a terminal to look alive, rarely
// enough in a log not to flood it.
constexpr auto kTerminalEvery = std::chrono::milliseconds(250);
constexpr auto kLogEvery = std::chrono::seconds(5);

double seconds_since(CaptureProgress::Clock::time_point start) {
  return std::chrono::duration<double>(CaptureProgress::Clock::now() - start).count();
}

// On a console without escapes the old line is overwritten with spaces out to its remembered
// length. After a report that ended the line, that length is reset to 0, because the next report
// starts on a fresh line.
void report(CaptureProgress* p, int done, const char* end) {
  char text[96];
  progress_format(text, sizeof text, done, p->total, seconds_since(p->started));
  if (!p->terminal) {
    std::fprintf(p->out, "%s%s", text, end);
  } else if (p->escapes) {
    std::fprintf(p->out, "\r%s\033[K%s", text, end);
  } else {
    const int length = static_cast<int>(std::strlen(text));
    std::fprintf(p->out, "\r%s%*s%s", text, p->shown > length ? p->shown - length : 0, "", end);
    p->shown = *end == '\0' ? length : 0;
  }
  std::fflush(p->out);
}

}  // namespace

void progress_format(char* text, int size, int done, int total, double seconds_spent) {
  const double fps = seconds_spent > 0 ? done / seconds_spent : 0.0;
  // With no rate yet, or all frames done, no time left is shown, which also avoids dividing by
  // zero.
  if (fps <= 0 || done >= total) {
    std::snprintf(text, static_cast<size_t>(size), "frame %d/%d  %.1f fps", done, total, fps);
    return;
  }
  // Rounded to whole seconds: 3481 frames left at 2.1 fps gives 1657.6 + 0.5, so 1658 s, shown as
  // "27:38 left".
  const long left = static_cast<long>((total - done) / fps + 0.5);
  std::snprintf(text, static_cast<size_t>(size), "frame %d/%d  %.1f fps  %ld:%02ld left", done, total, fps,
                left / 60, left % 60);
}

void progress_start(CaptureProgress* p, int total, std::FILE* out, bool terminal, bool escapes) {
  p->out = out;
  p->terminal = terminal;
  p->escapes = escapes;
  p->shown = 0;
  p->total = total;
  p->started = p->last_report = CaptureProgress::Clock::now();
}

void progress_frame(CaptureProgress* p, int done) {
  const auto now = CaptureProgress::Clock::now();
  if (now - p->last_report < (p->terminal ? kTerminalEvery : kLogEvery)) return;
  p->last_report = now;
  report(p, done, p->terminal ? "" : "\n");
}

void progress_finish(CaptureProgress* p, int done) { report(p, done, "\n"); }
