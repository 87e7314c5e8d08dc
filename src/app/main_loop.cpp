/*
 * Runs the live loop: pending messages are handled one per pass until the queue is empty, and only
 * then is a frame drawn. A quit message, a stop signal, the intro ending, a GL error or the demo
 * time passing `seconds` ends it.
 */
#include "app/main_loop.h"

#include <cstdio>
#include <cstring>

#include "app/gl_check.h"
#include "app/quality_live.h"
#include "app/sound_watch.h"
#include "intro/intro.h"
#include "music/xm_output.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/gl_window.h"
#include "sys/app_window.h"
#include "sys/input.h"
#include "sys/log.h"
#include "sys/messages.h"
#include "sys/title_clock.h"

namespace {
// Title-bar clock start; 0 until the first frame has been drawn.
uint32_t g_loop_start = 0;

// One frame; returns true when the loop should stop.
bool run_frame(AppWindow* app) {
  poll_input();
  // A GL error stops the loop as the intro's own end does.
  const bool stop = intro_frame() != 0 || !gl_check_passes("the scroller");
  if (g_loop_start == 0) g_loop_start = time_get_time();
  // The unsigned difference survives the 32-bit millisecond clock wrapping: start 4294967000 and
  // now 200 give 496 ms.
  const float seconds = static_cast<float>(static_cast<uint32_t>(time_get_time() - g_loop_start)) * 0.001f;
  gl_window_swap(app->window);
  update_title_clock(app, seconds);
  quality_frame_done();
  return stop;
}
}  // namespace

void run_main_loop(AppWindow* app, std::optional<double> seconds) {
  bool quit = false;
  while (!quit && stop_signal() == 0) {
    Message m;
    if (peek_message(&m)) {
      // The quit message still reaches window_proc before the loop ends.
      if (m.kind == MessageKind::kQuit) quit = true;
      window_proc(m);
      continue;  // frames are drawn only when the queue is empty
    }
    quit = run_frame(app);
    note_log_failure_once();
    watch_sound_output();
    if (seconds && intro_time() >= *seconds) quit = true;
  }
}

void note_log_failure_once() {
  static bool said = false;
  if (said || log_failure() == nullptr) return;
  said = true;
  std::fprintf(stderr, "kelvaron: %s; the demo plays on without its log\n", log_failure());
}

void note_sound_output() {
  const char* sink = xm_output_name();
  if (std::strcmp(sink, "device") == 0) {
    std::fprintf(stderr, "kelvaron: sound: the default audio device\n");
  } else if (std::strcmp(sink, "silent") == 0) {
    std::fprintf(stderr, "kelvaron: sound: none (no audio device opened; the music runs silently)\n");
  } else {
    std::fprintf(stderr, "kelvaron: sound: none (the music did not start)\n");
  }
}
