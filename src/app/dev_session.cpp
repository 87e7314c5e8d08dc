#include "app/dev_session.h"

#include <algorithm>
#include <cmath>

#include "app/dev_overlay.h"
#include "app/dev_screenshot.h"
#include "app/gl_check.h"
#include "app/main_loop.h"
#include "app/quality.h"
#include "app/quality_live.h"
#include "app/sound_watch.h"
#include "intro/intro.h"
#include "music/xm_heard_schedule.h"
#include "music/xm_output.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/gl_window.h"
#include "platform/vk.h"
#include "scene/shader_reload.h"
#include "sys/app_window.h"
#include "sys/input.h"
#include "sys/log.h"
#include "sys/messages.h"
#include "sys/title_clock.h"

namespace {
// How long a jump waits for its sound before the time runs on without it: a device that
// never plays must not stop the picture.
constexpr uint32_t kSoundWaitMs = 250;

uint32_t grid_ms(int64_t frame) { return static_cast<uint32_t>((frame * 1000 + kDevFps / 2) / kDevFps); }

// Whether the frame holds: paused, or waiting for a jump's sound.
bool holding(const DevSession& s) { return s.paused || s.awaiting_sound; }

// The demo time now: the frame's own while held, else moved on by the real clock.
uint32_t demo_ms_now(const DevSession& s, uint32_t real_ms) {
  if (holding(s)) return s.time_ms;
  return s.resume_demo_ms + static_cast<uint32_t>(real_ms - s.resume_real_ms);
}

int window_width(const DevSession& s) { return s.app->settings->width; }
int window_height(const DevSession& s) { return s.app->settings->height; }

// Asks for a jump; the next frame makes it. Several asked for before a frame make one,
// to the last target, and a relative one counts from the target already asked for.
void ask_seek(DevSession* s, int64_t ms) {
  s->pending_seek = static_cast<uint32_t>(std::clamp<int64_t>(ms, 0, s->end_ms));
}

uint32_t target_ms(const DevSession& s, uint32_t real_ms) { return s.pending_seek.value_or(demo_ms_now(s, real_ms)); }

// The order position the player reports where the next frame stands: at the target of a
// jump asked for (as the player will report it there), else as it reports it now.
int32_t current_order(const DevSession& s) {
  if (s.pending_seek) return intro_dev_order_heard_at(*s.pending_seek);
  int32_t order = 0, pattern = 0, row = 0;
  intro_dev_position(&order, &pattern, &row);
  return order;
}

// To the first frame of the grid at or after the start of order position `order`: the
// one at which the player reports that order (the nearest frame may lie just before it).
void seek_to_order(DevSession* s, int32_t order) {
  const int64_t start = intro_dev_order_frame(order);
  if (start < 0) return;
  int64_t frame = start * kDevFps / kXmOutputRate;
  while (xm_frame_at_ms(grid_ms(frame)) < start) ++frame;
  ask_seek(s, grid_ms(frame));
}

bool handle_key(DevSession* s, uint32_t key, bool shift, uint32_t real_ms) {
  const int64_t step = shift ? 10000 : 1000;
  switch (key) {
    case vk::kSpace: dev_set_paused(s, !s->paused, real_ms); return true;
    case vk::kLeft: ask_seek(s, int64_t{target_ms(*s, real_ms)} - step); return true;
    case vk::kRight: ask_seek(s, int64_t{target_ms(*s, real_ms)} + step); return true;
    case vk::kHome: ask_seek(s, 0); return true;
    case vk::kPrior: seek_to_order(s, std::max(0, current_order(*s) - 1)); return true;
    case vk::kNext: seek_to_order(s, current_order(*s) + 1); return true;
    case vk::kF1: s->overlay = !s->overlay; return true;
    case vk::kF12: ++s->screenshots_due; return true;
    default: return false;
  }
}

// The loop's keys come as characters: where they sit differs between keyboard layouts.
bool handle_char(DevSession* s, uint32_t code, uint32_t real_ms) {
  switch (code) {
    case '[': s->loop_start = target_ms(*s, real_ms); return true;
    case ']': s->loop_end = target_ms(*s, real_ms); return true;
    case '\\':
      s->loop_start.reset();
      s->loop_end.reset();
      return true;
    case 'q':
    case 'Q':
      toggle_quality();
      log_printf("dev: light shafts in %s quality\n", quality_name(intro_shaft_quality()));
      return true;
    case ' ': return true;  // the key has done its work
    default: return false;
  }
}

void apply_framebuffer_choice(DevSession* s, int index) {
  static constexpr int kSizes[kFramebufferChoices] = {256, 512, 1024, 0};
  const int size = kSizes[index];
  intro_dev_set_framebuffer(size == 0 ? window_width(*s) : size, size == 0 ? window_height(*s) : size);
  log_printf("dev: framebuffer %s\n", framebuffer_choice_name(index));
}

bool handle_mouse(DevSession* s, const Message& m) {
  const DevRect bar = timeline_rect(window_width(*s), window_height(*s));
  if (m.kind == MessageKind::kMouseDown) {
    if (s->overlay) {
      for (int i = 0; i < kFramebufferChoices; ++i) {
        if (framebuffer_button(i, window_width(*s)).contains(m.x, m.y)) {
          apply_framebuffer_choice(s, i);
          return true;
        }
      }
    }
    if (!bar.contains(m.x, m.y)) return false;
    s->dragging = true;
  } else if (!s->dragging) {
    return false;
  }
  if (m.kind == MessageKind::kMouseUp) s->dragging = false;
  // A drag moves many times a frame: only its latest place is taken, at the frame.
  ask_seek(s, timeline_ms_at(bar, m.x, s->song_ms));
  return true;
}

bool loop_set(const DevSession& s) { return s.loop_start && s.loop_end && *s.loop_start < *s.loop_end; }

// After a jump or a resume, once the new sound is heard: the time runs on from the
// moment it was first heard, so that picture and sound keep the offset they have at
// the jump's target.
void follow_sound(DevSession* s, uint32_t real_ms) {
  if (s->paused || !s->awaiting_sound) return;
  const int64_t heard = xm_heard_ms();
  if (heard < 0 && static_cast<uint32_t>(real_ms - s->awaiting_since_real_ms) < kSoundWaitMs) return;
  if (heard < 0) log_printf("dev: no sound heard %u ms after a jump; the time runs on\n", kSoundWaitMs);
  s->awaiting_sound = false;
  s->resume_demo_ms = s->time_ms;
  s->resume_real_ms = real_ms - static_cast<uint32_t>(std::max<int64_t>(heard, 0));
}

// The time this frame: moved on by the real clock, wrapped by the loop, stopped at the
// song's end (or wrapped there, when the loop covers the end).
void move_time(DevSession* s, uint32_t real_ms) {
  const uint32_t now = demo_ms_now(*s, real_ms);
  const bool loop = loop_set(*s);
  if (loop && now >= *s->loop_end) {
    dev_seek(s, *s->loop_start, real_ms);
  } else if (s->end_ms > 0 && now >= s->end_ms) {
    if (loop && *s->loop_end > s->end_ms) {
      dev_seek(s, *s->loop_start, real_ms);
    } else {
      s->paused = true;
      dev_seek(s, s->end_ms, real_ms);
    }
  } else {
    s->time_ms = now;
  }
}

// The demo's frame: the one a jump rebuilt while it holds (paused, or waiting for the
// sound), else the live one.
void draw_demo(DevSession* s, uint32_t real_ms) {
  if (s->pending_seek) {
    dev_seek(s, *s->pending_seek, real_ms);
    s->pending_seek.reset();
  } else {
    follow_sound(s, real_ms);
    if (!holding(*s)) move_time(s, real_ms);
  }
  clock_set_virtual(kDevClockStart + s->time_ms);
  xm_output_step();  // paced by steps (tests): the music follows the clock
  if (s->overlay) pass_timer_begin(&s->passes);
  if (holding(*s)) {
    intro_dev_draw_held();
  } else {
    poll_input();
    intro_frame();
  }
  if (s->overlay) pass_timer_end(&s->passes);
}

void count_frame(DevSession* s, uint32_t real_ms) {
  if (s->last_frame_real_ms != 0) {
    const auto ms = static_cast<float>(static_cast<uint32_t>(real_ms - s->last_frame_real_ms));
    s->frame_ms = s->frame_ms == 0 ? ms : s->frame_ms * 0.9f + ms * 0.1f;
  }
  s->last_frame_real_ms = real_ms;
}
}  // namespace

void dev_open(DevSession* s, AppWindow* app, const DevStart& start) {
  s->app = app;
  intro_dev_begin();
  intro_dev_prepare(kDevFps);  // every jump then costs the same, wherever it lands
  pass_timer_init(&s->passes);
  s->schedule = intro_dev_cue_schedule(kDevFps);
  s->song_ms = static_cast<uint32_t>(intro_dev_song_seconds() * 1000.0);
  // Without music there is no end: the time runs on as far as a 32-bit count goes.
  s->end_ms = s->song_ms > 0 ? grid_ms(int64_t{s->song_ms} * kDevFps / 1000) : UINT32_MAX;
  if (start.loop) {
    s->loop_start = static_cast<uint32_t>(std::llround(start.loop->first * 1000.0));
    s->loop_end = static_cast<uint32_t>(std::llround(start.loop->second * 1000.0));
  }
  s->paused = start.paused;
  const uint32_t real = clock_real_ms();
  s->opened_real_ms = real;
  dev_seek(s, std::llround(start.seconds * 1000.0), real);
  log_printf("dev: the demo maker's mode, %u cues over %u ms of song\n", static_cast<unsigned>(s->schedule.size()),
             s->song_ms);
}

void dev_seek(DevSession* s, int64_t ms, uint32_t real_ms) {
  ms = std::clamp<int64_t>(ms, 0, s->end_ms);
  const int64_t frame = (ms * kDevFps + 500) / 1000;  // the nearest frame of the grid
  s->time_ms = std::min(grid_ms(frame), s->end_ms);
  // The clock first: the music starts again at the new time, and its sink counts from there.
  clock_set_virtual(kDevClockStart + s->time_ms);
  intro_dev_seek(s->time_ms, kDevFps, s->paused);
  s->awaiting_sound = !s->paused;
  s->awaiting_since_real_ms = real_ms;
}

bool dev_at_end(const DevSession& s) { return s.paused && s.time_ms >= s.end_ms; }

void dev_set_paused(DevSession* s, bool paused, uint32_t real_ms) {
  if (paused == s->paused) return;
  if (paused) {
    // The picture holds the frame of the grid the time has reached (or the jump asked
    // for), rebuilt so that it is the same however often it is drawn; the music moves
    // there, paused.
    s->pending_seek = target_ms(*s, real_ms);
    s->paused = true;
    return;
  }
  s->paused = false;
  if (s->pending_seek) return;  // the jump asked for plays from its target
  // At the end of the song, playing on starts it again.
  if (s->time_ms >= s->end_ms) {
    ask_seek(s, 0);
    return;
  }
  intro_dev_resume();
  s->awaiting_sound = true;
  s->awaiting_since_real_ms = real_ms;
}

bool dev_handle_message(DevSession* s, const Message& m, uint32_t real_ms) {
  switch (m.kind) {
    case MessageKind::kKeyDown: return handle_key(s, m.param, m.shift, real_ms);
    case MessageKind::kChar: return handle_char(s, m.param, real_ms);
    case MessageKind::kMouseDown:
    case MessageKind::kMouseMove:
    case MessageKind::kMouseUp: return handle_mouse(s, m);
    default: return false;
  }
}

bool dev_frame(DevSession* s, uint32_t real_ms) {
  reload_changed_shaders();  // an edited shader file reaches this very frame
  draw_demo(s, real_ms);
  const bool gl_ok = gl_check_passes("the scroller");
  for (; s->screenshots_due > 0; --s->screenshots_due) {
    const std::string name = save_screenshot(s->time_ms, window_width(*s), window_height(*s));
    if (!name.empty()) s->saved.push_back(name);
  }
  draw_dev_overlay(*s, window_width(*s), window_height(*s), shader_status());
  gl_window_swap(s->app->window);
  count_frame(s, real_ms);
  update_title_clock_at(s->app, static_cast<float>(s->time_ms) * 0.001f,
                        static_cast<float>(static_cast<uint32_t>(real_ms - s->opened_real_ms)) * 0.001f);
  return gl_ok;
}

bool dev_pump(DevSession* s, uint32_t real_ms) {
  Message m;
  while (peek_message(&m)) {
    if (m.kind == MessageKind::kQuit) return false;
    if (!dev_handle_message(s, m, real_ms)) window_proc(m);
  }
  return dev_frame(s, real_ms);
}

void run_dev_loop(AppWindow* app, const DevStart& start, std::optional<double> seconds) {
  DevSession s;
  dev_open(&s, app, start);
  while (stop_signal() == 0 && dev_pump(&s, clock_real_ms())) {
    note_log_failure_once();
    quality_frame_done();
    watch_sound_output();
    // Stopped at the song's end, the time will not reach a limit beyond it.
    if (seconds && (s.time_ms >= *seconds * 1000.0 || dev_at_end(s))) break;
  }
}
