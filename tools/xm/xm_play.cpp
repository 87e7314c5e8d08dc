// play: the song through the audio device, with the order position and row being heard
// on one status line. Without a device the silent sink keeps time, and we say so.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "music/xm_output.h"
#include "music/xm_player.h"
#include "platform/wave_out.h"
#include "xm_commands.h"

int xm_play_command(XmSong* song, double seconds) {
  const int64_t total = xm_duration_frames(song, seconds);
  wave_out_use_device();
  if (!xm_play(song)) {
    std::fprintf(stderr, "kelvaron-xm: no audio output could be opened\n");
    return 1;
  }
  if (std::strcmp(xm_output_name(), "silent") == 0)
    std::fprintf(stderr, "kelvaron-xm: no audio device opened; playing silently\n");
  const auto end =
      std::chrono::steady_clock::now() + std::chrono::microseconds(total * 1000000 / kXmOutputRate);
  // The line changes within a millisecond of the heard position, so that it can be
  // timed against the sound.
  int shown = -1;
  while (std::chrono::steady_clock::now() < end) {
    int position = xm_get_order(song) << 8 | xm_get_row(song);
    if (position != shown) {
      std::printf("\rorder %3d row %3d", position >> 8, position & 0xFF);
      std::fflush(stdout);
      shown = position;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::printf("\n");
  xm_stop(song);
  return 0;
}
