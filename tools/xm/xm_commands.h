// The commands of kelvaron-xm. Each returns the process exit status.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "music/xm_song.h"

int xm_info_command(const XmSong& song);
// seconds < 0: one pass of the song.
int xm_rows_command(XmSong* song, double seconds);

// Where render and play start and stop in a song, and how it is heard.
struct XmSpan {
  int64_t start = 0;    // song time where the sound starts, in frames at 44100 Hz
  double seconds = -1;  // how long from the start; < 0: to the end of the song's passes
  int32_t repeat = 0;   // passes after the first; kXmEndless: until stopped
};
inline constexpr int32_t kXmEndless = -1;

struct XmHearing {
  uint32_t muted = 0;     // bit c mutes channel c + 1 (channels counted from 1, as info does)
  int32_t stereo = 100;   // stereo separation in percent, 0..200
};

// Where the output of each input goes.
struct XmRenderOutput {
  std::string path;  // a file, "-" (standard output), a folder, or empty (beside the input)
  bool folder = false;
  bool force = false;  // replace a file that exists
  std::string stems;   // folder for one WAV per sounding channel; empty: none
  std::string levels;  // RMS per 100 ms window of the whole mix; empty: none
};

// Mixes each module into a 16-bit stereo 44100 Hz file (WAV, FLAC or Ogg Vorbis by the
// name's extension) and/or stems. A module that does not load or a file that cannot be
// written is named on stderr and the next one goes on; 1 at the end when any failed.
// With a levels path, also writes one line per 100 ms window: the RMS of left and right.
inline constexpr int64_t kXmLevelWindow = 4410;
int xm_render_command(const std::vector<std::string>& files, const XmRenderOutput& output, const XmSpan& span,
                      const XmHearing& hearing);

// Plays the modules one after another through the audio device (shuffled with
// `shuffle`), each until its end (XmSpan), showing where it is (nothing with `quiet`),
// with the keys where standard input is a terminal. 128 + its number after a stop signal.
int xm_play_command(const std::vector<std::string>& files, const XmSpan& span, const XmHearing& hearing,
                    bool shuffle, bool quiet);

// Loads a module with the file operations; on failure, names it on stderr with the
// reason and returns none.
XmSong* xm_load_or_report(const std::string& path);

// Song time where the sound ends, in frames: `seconds` after the start, or the end of
// the first pass plus `repeat` loops of the song (from where its end goes back to), at
// most an hour; kXmNoEnd for an endless repeat without seconds.
inline constexpr int64_t kXmDefaultMaxSeconds = 600;  // one pass at most (endless loops)
inline constexpr int64_t kXmMaxSeconds = 3600;
inline constexpr int64_t kXmNoEnd = INT64_MAX;
int64_t xm_end_frame(XmSong* song, const XmSpan& span);
