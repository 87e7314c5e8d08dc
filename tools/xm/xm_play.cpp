// play: the songs through the audio device one after another (the silent sink keeps
// time without one, and we say so), showing what is being heard.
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
// forward, h and l seek a second back or forward and H and L ten, n and p go to the next
// or the previous song, 1 to 9 and 0 mute or unmute channels 1 to 10 and ! unmutes all.
// The terminal's modes are put back on every way out, a stop signal included.
#include <algorithm>  // std::shuffle, std::max
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <thread>

#include "music/xm_load.h"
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
  int32_t stereo;     // stereo separation, percent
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

// Starts the song again at song time `frame` (not before its start).
bool seek(Session& s, int64_t frame) {
  if (!xm_play_at(s.song, std::max<int64_t>(0, frame), &s.start)) return false;
  if (s.view.paused) xm_pause(s.song, true);
  s.next = 0;
  s.view.played = s.start;  // where a second key pressed before the next look seeks from
  return true;
}

// A line on stderr, below the status line when one is on screen.
void report(Session& s, const char* what) {
  std::fprintf(stderr, "%skelvaron-xm: %s\n", s.shown_length > 0 ? "\n" : "", what);
  s.shown_length = 0;
}

// The device lost and found: asked for again every few seconds while lost (the song
// goes on silently meanwhile, at the device's pace). The status line says so; without
// one, a line on stderr each time.
void watch_device(Session& s) {
  xm_output_watch();
  const bool lost = xm_output_lost();
  if (lost == s.view.lost) return;
  s.view.lost = lost;
  if (s.display == Display::kStatusLine) return;
  report(s, lost ? "the audio device was lost; playing on silently" : "the audio device is back");
}

enum class Step { kGoOn, kQuit, kNext, kPrevious, kFailed, kPassedOver };

Step moved(bool ok) { return ok ? Step::kGoOn : Step::kFailed; }

// Keys 1 to 9 and 0 stand for channels 1 to 10 (those the song has).
Step toggle_channel(Session& s, char digit) {
  const int channel = digit == '0' ? 9 : digit - '1';
  if (channel >= s.song->channels) return Step::kGoOn;
  s.view.muted ^= 1u << channel;
  xm_output_set_mix(s.view.muted, s.stereo);
  return Step::kGoOn;
}

Step handle_key(Session& s, TerminalKey key) {
  const int64_t second = kXmOutputRate;
  switch (key) {
    case TerminalKey::kSpace:
      if (xm_pause(s.song, !s.view.paused)) s.view.paused = !s.view.paused;
      return Step::kGoOn;
    case TerminalKey::kQ:
    case TerminalKey::kEscape: return Step::kQuit;
    case TerminalKey::kLeft: return moved(jump(s, s.view.at.order - 1));
    case TerminalKey::kRight: return moved(jump(s, s.view.at.order + 1));
    default: break;
  }
  const char c = terminal_key_char(key);
  if (c >= '0' && c <= '9') return toggle_channel(s, c);
  switch (c) {
    case '!':
      s.view.muted = 0;
      xm_output_set_mix(0, s.stereo);
      return Step::kGoOn;
    case 'h': return moved(seek(s, s.view.played - second));
    case 'l': return moved(seek(s, s.view.played + second));
    case 'H': return moved(seek(s, s.view.played - 10 * second));
    case 'L': return moved(seek(s, s.view.played + 10 * second));
    case 'n': return Step::kNext;
    case 'p': return Step::kPrevious;
    default: return Step::kGoOn;
  }
}

// Runs until the song time reaches the length, a key that leaves the song or a stop
// signal.
Step run_session(Session& s, bool keys) {
  for (;;) {
    if (stop_signal() != 0) return Step::kQuit;
    for (TerminalKey k = keys ? terminal_read_key() : TerminalKey::kNone; k != TerminalKey::kNone;
         k = terminal_read_key()) {
      const Step step = handle_key(s, k);
      if (step == Step::kFailed) report(s, "the audio output could not be opened again");
      if (step != Step::kGoOn) return step;
    }
    watch_device(s);
    if (!take_heard(s) || (s.display == Display::kStatusLine && !show_status(s))) {
      report(s, "cannot write the standard output");
      return Step::kFailed;
    }
    if (s.view.played >= s.length) return Step::kNext;
    // The line changes within a millisecond of the heard position, so that it can be
    // timed against the sound.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

struct Playlist {
  Display display;
  XmSpan span;
  XmHearing hearing;  // the muted channels carry from song to song
  bool keys;
  bool several;
  bool warned_silent = false;
};

// Plays one loaded song; what the listener asked for next.
Step play_song(Playlist& list, XmSong* song, const std::string& name) {
  const int64_t end = xm_end_frame(song, list.span);
  if (list.span.start >= end) {
    std::fprintf(stderr, "kelvaron-xm: %s: --start lies at or past the song's end\n", name.c_str());
    return Step::kPassedOver;
  }
  Session s{song, list.display, end, list.hearing.stereo};
  s.view.length = end == kXmNoEnd ? -1 : end;
  s.view.muted = list.hearing.muted;
  if (list.several && list.display == Display::kOrderLines) {
    const std::string line = name + "\n";
    if (!write_out(line.data(), line.size())) return Step::kFailed;
  }
  xm_output_set_mix(list.hearing.muted, list.hearing.stereo);
  if (!xm_play_at(song, list.span.start, &s.start)) {
    std::fprintf(stderr, "kelvaron-xm: no audio output could be opened\n");
    return Step::kFailed;
  }
  s.view.played = s.start;
  s.view.lost = xm_output_lost();  // lost during an earlier song: said then
  if (!list.warned_silent && std::strcmp(xm_output_name(), "silent") == 0) {
    std::fprintf(stderr, "kelvaron-xm: no audio device opened; playing silently\n");
    list.warned_silent = true;
  }
  const Step step = run_session(s, list.keys);
  list.hearing.muted = s.view.muted;
  if (s.shown_length > 0) write_out("\n", 1);
  xm_stop(song);
  return step;
}

}  // namespace

int xm_play_command(const std::vector<std::string>& files, const XmSpan& span, const XmHearing& hearing,
                    bool shuffle, bool quiet) {
  std::vector<std::string> order = files;
  if (shuffle) std::shuffle(order.begin(), order.end(), std::mt19937(std::random_device{}()));
  const Display display = quiet ? Display::kNone : terminal_output() ? Display::kStatusLine : Display::kOrderLines;
  terminal_watch_stop_signals();
  wave_out_use_device();
  KeyReading keys;
  Playlist list{display, span, hearing, keys.on, order.size() > 1};
  bool failed = false;
  int direction = 1;  // a song that does not load is passed over the way the listener went
  for (size_t i = 0; i < order.size();) {
    XmSong* song = xm_load_or_report(order[i]);
    if (song == nullptr) {
      failed = true;
      if (direction < 0 && i == 0) direction = 1;
      i = direction < 0 ? i - 1 : i + 1;
      continue;
    }
    const Step step = play_song(list, song, order[i]);
    xm_free(song);
    if (const int signal = stop_signal(); signal != 0) return stop_signal_status(signal);
    if (step == Step::kQuit) break;
    if (step == Step::kFailed) return 1;
    if (step == Step::kPassedOver) failed = true;
    if (step != Step::kPassedOver) direction = step == Step::kPrevious ? -1 : 1;
    if (step == Step::kPassedOver && direction < 0 && i == 0) direction = 1;
    if (direction < 0 && i == 0) continue;  // the first song again
    i = direction < 0 ? i - 1 : i + 1;
  }
  return failed ? 1 : 0;
}
