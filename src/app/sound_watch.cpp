#include "app/sound_watch.h"

#include <cstdio>

#include "intro/intro.h"
#include "music/xm_output.h"

namespace {
bool g_lost = false;  // as last said
}  // namespace

void watch_sound_output() {
  xm_output_watch();
  if (xm_output_lost() == g_lost) return;
  g_lost = !g_lost;
  if (g_lost) {
    std::fprintf(stderr, "kelvaron: sound: the audio device was lost; the demo goes on silently\n");
    return;
  }
  // The music has run on silently at the demo's pace: it comes back where the demo is.
  const int seconds = static_cast<int>(intro_time());
  std::fprintf(stderr, "kelvaron: sound: the default audio device is back; the music plays on at %d:%02d\n",
               seconds / 60, seconds % 60);
}
