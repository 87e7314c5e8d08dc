// play: the song through the audio device (the silent sink keeps time without one, and
// we say so), showing what is being heard.
//
// Where it is heard comes from the heard blocks' records, read as the demo reads them:
// every block heard since the last look, each record one unit (order and row together),
// so no order position is missed and order and row never come from different blocks.
// The song time is where the play started in the song plus the blocks heard since; a
// pause holds the device, so the blocks, and the time, wait with the sound.
//
// On a terminal one status line is rewritten in place; otherwise a plain line per order
// position, or nothing with --quiet. With the keys (standard input a terminal): space
// pauses and resumes, q or Escape quits, left and right jump an order position back or
// forward. The terminal's modes are put back on every way out, a stop signal included.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include "music/xm_output.h"
#include "music/xm_player.h"
#include "platform/console.h"
#include "platform/terminal.h"
#include "platform/wave_out.h"
#include "xm_commands.h"
#include "xm_play_status.h"

namespace {

enum class Display { kNone, kStatusLine, kOrderLines };

// Key reading for the command's lifetime: the terminal's modes come back however it ends.
struct KeyReading {
  KeyReading() : on(terminal_keys_begin()) {}
  ~KeyReading() {
    if (on) terminal_keys_end();
  }
  KeyReading(const KeyReading&) = delete;
  KeyReading& operator=(const KeyReading&) = delete;
  bool on;
};

struct Session {
  XmSong* song;
  Display display;
  int64_t length;     // frames: the play ends when the song time reaches it
  int64_t start = 0;  // song time where playback (re)started
  uint64_t next = 0;  // first heard block not yet read
  XmPlayView view{};
  int last_order = -1;   // order position of the last order line
  int shown_length = 0;  // characters of the status line on screen
  char shown[256] = {};  // the status line on screen
  std::unique_ptr<XmBlockPosition[]> records{new XmBlockPosition[kXmHeardBlocksKept]};
};

// A block's record is the song's position at the block's end: that is its song time.
int64_t song_time(const Session& s, uint64_t block) {
  return s.start + static_cast<int64_t>(block + 1) * kXmBlockFrames;
}

bool write_out(const char* text, size_t n) {
  return std::fwrite(text, 1, n, stdout) == n && std::fflush(stdout) == 0;
}

// The status line, rewritten only when something on it changed. Spaces clear what a
// longer line left behind (no terminal control sequences: the Windows console lacks them).
bool show_status(Session& s) {
  char line[256];
  const int n = xm_status_line(*s.song, s.view, terminal_columns(), line, sizeof line);
  if (n == s.shown_length && std::memcmp(line, s.shown, static_cast<size_t>(n)) == 0) return true;
  char out[600];
  const int clear = s.shown_length > n ? s.shown_length - n : 0;
  const int len = std::snprintf(out, sizeof out, "\r%s%*s", line, clear, "");
  std::memcpy(s.shown, line, static_cast<size_t>(n));
  s.shown_length = n;
  return write_out(out, static_cast<size_t>(len));
}

// Takes every block heard since the last look; a line for each order position entered.
// What lies at or past the length (the song starting again) is not shown: the play ends.
bool take_heard(Session& s) {
  const int32_t count = xm_get_heard_positions(s.song, &s.next, s.records.get(), kXmHeardBlocksKept);
  for (int32_t i = 0; i < count; ++i) {
    const int64_t played = song_time(s, s.next - static_cast<uint64_t>(count - i));
    if (played >= s.length) {
      s.view.played = s.length;
      return true;
    }
    s.view.at = s.records[static_cast<size_t>(i)];
    s.view.played = played;
    if (s.display != Display::kOrderLines || s.view.at.order == s.last_order) continue;
    s.last_order = s.view.at.order;
    char line[128];
    const int n = xm_order_line(*s.song, s.view, line, sizeof line);
    line[n] = '\n';
    if (!write_out(line, static_cast<size_t>(n + 1))) return false;
  }
  return true;
}

// Starts the song again from `order`, paused if it was.
bool jump(Session& s, int32_t order) {
  if (order < 0 || order >= s.song->song_length) return true;  // nothing further that way
  if (!xm_play_from(s.song, order, &s.start)) return false;
  if (s.view.paused) xm_pause(s.song, true);
  s.next = 0;
  // Where a second key pressed before the next look jumps from.
  s.view.at = {static_cast<uint8_t>(order), 0};
  return true;
}

// A line on stderr, below the status line when one is on screen.
void report(const Session& s, const char* what) {
  std::fprintf(stderr, "%skelvaron-xm: %s\n", s.shown_length > 0 ? "\n" : "", what);
}

enum class Step { kGoOn, kQuit, kFailed };

Step handle_key(Session& s, TerminalKey key) {
  switch (key) {
    case TerminalKey::kSpace:
      if (xm_pause(s.song, !s.view.paused)) s.view.paused = !s.view.paused;
      return Step::kGoOn;
    case TerminalKey::kQ:
    case TerminalKey::kEscape: return Step::kQuit;
    case TerminalKey::kLeft: return jump(s, s.view.at.order - 1) ? Step::kGoOn : Step::kFailed;
    case TerminalKey::kRight: return jump(s, s.view.at.order + 1) ? Step::kGoOn : Step::kFailed;
    default: return Step::kGoOn;
  }
}

// Runs until the song time reaches the length, a quit key or a stop signal. Returns the
// exit status.
int run_session(Session& s, bool keys) {
  for (;;) {
    if (const int signal = stop_signal(); signal != 0) return stop_signal_status(signal);
    for (TerminalKey k = keys ? terminal_read_key() : TerminalKey::kNone; k != TerminalKey::kNone;
         k = terminal_read_key()) {
      const Step step = handle_key(s, k);
      if (step == Step::kQuit) return 0;
      if (step == Step::kFailed) {
        report(s, "the audio output could not be opened again");
        return 1;
      }
    }
    if (!take_heard(s) || (s.display == Display::kStatusLine && !show_status(s))) {
      report(s, "cannot write the standard output");
      return 1;
    }
    if (s.view.played >= s.length) return 0;
    // The line changes within a millisecond of the heard position, so that it can be
    // timed against the sound.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace

int xm_play_command(XmSong* song, double seconds, bool quiet) {
  Session s{song,
            quiet               ? Display::kNone
            : terminal_output() ? Display::kStatusLine
                                : Display::kOrderLines,
            xm_duration_frames(song, seconds)};
  s.view.length = s.length;
  terminal_watch_stop_signals();
  wave_out_use_device();
  if (!xm_play(song)) {
    std::fprintf(stderr, "kelvaron-xm: no audio output could be opened\n");
    return 1;
  }
  if (std::strcmp(xm_output_name(), "silent") == 0)
    std::fprintf(stderr, "kelvaron-xm: no audio device opened; playing silently\n");
  int status = 0;
  {
    KeyReading keys;
    status = run_session(s, keys.on);
  }
  if (s.display == Display::kStatusLine) write_out("\n", 1);
  xm_stop(song);
  return status;
}
