// The commands of kelvaron-xm. Each returns the process exit status.
#pragma once
#include <string>

#include "music/xm_song.h"

int xm_info_command(const XmSong& song);
// seconds < 0: one pass of the song.
int xm_rows_command(XmSong* song, double seconds);
// Mixes the song into a 16-bit stereo 44100 Hz WAV file (seconds < 0: one pass). With a
// levels path, also writes one line per 100 ms window: the RMS of left and right.
inline constexpr int64_t kXmLevelWindow = 4410;
int xm_render_command(XmSong* song, const std::string& out_path, double seconds,
                      const std::string& levels_path);
// Plays the song through the audio device until the song time reaches `seconds` (< 0:
// the end of one pass), showing where it is (nothing with `quiet`), with the keys where
// standard input is a terminal. 128 + its number after a stop signal.
int xm_play_command(XmSong* song, double seconds, bool quiet);

// Frames to render or play: `seconds` of them, or one pass of the song when seconds < 0,
// at most kXmDefaultMaxSeconds long.
inline constexpr int64_t kXmDefaultMaxSeconds = 600;
int64_t xm_duration_frames(XmSong* song, double seconds);
