#include "app/dev_session.h"

#include <algorithm>
#include <cmath>

#include "app/dev_overlay.h"
#include "app/dev_screenshot.h"
#include "app/gl_check.h"
#include "app/main_loop.h"
#include "intro/intro.h"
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
uint32_t grid_ms(int64_t frame) { return static_cast<uint32_t>((frame * 1000 + kDevFps / 2) / kDevFps); }

// The demo time now: the frame's own while held, else moved on by the real clock.
uint32_t demo_ms_now(const DevSession& s, uint32_t real_ms) {
  if (s.paused || s.held) return s.time_ms;
  return s.resume_demo_ms + static_cast<uint32_t>(real_ms - s.resume_real_ms);
}

int window_width(const DevSession& s) { return s.app->settings->width; }
int window_height(const DevSession& s) { return s.app->settings->height; }

// The order position being heard at `ms`: the last whose start lies at or before it.
int32_t order_at(uint32_t ms) {
  int32_t order = 0;
  for (int32_t o = 0;; ++o) {
    const double start = intro_dev_order_start(o);
    if (start < 0) break;
    if (start * 1000.0 <= static_cast<double>(ms) + 0.5) order = o;
  }
  return order;
}

void seek_to_order(DevSession* s, int32_t order, uint32_t real_ms) {
  const double start = intro_dev_order_start(order);
  if (start >= 0) dev_seek(s, std::llround(start * 1000.0), real_ms);
}

void seek_relative(DevSession* s, int64_t delta_ms, uint32_t real_ms) {
  dev_seek(s, static_cast<int64_t>(demo_ms_now(*s, real_ms)) + delta_ms, real_ms);
}

bool handle_key(DevSession* s, uint32_t key, bool shift, uint32_t real_ms) {
  const int64_t step = shift ? 10000 : 1000;
  switch (key) {
    case vk::kSpace: dev_set_paused(s, !s->paused, real_ms); return true;
    case vk::kLeft: seek_relative(s, -step, real_ms); return true;
    case vk::kRight: seek_relative(s, step, real_ms); return true;
    case vk::kHome: dev_seek(s, 0, real_ms); return true;
    case vk::kPrior: seek_to_order(s, std::max(0, order_at(demo_ms_now(*s, real_ms)) - 1), real_ms); return true;
    case vk::kNext: seek_to_order(s, order_at(demo_ms_now(*s, real_ms)) + 1, real_ms); return true;
    case vk::kF1: s->overlay = !s->overlay; return true;
    case vk::kF12: ++s->screenshots_due; return true;
    default: return false;
  }
}

// The loop's keys come as characters: where they sit differs between keyboard layouts.
bool handle_char(DevSession* s, uint32_t code, uint32_t real_ms) {
  switch (code) {
    case '[': s->loop_start = demo_ms_now(*s, real_ms); return true;
    case ']': s->loop_end = demo_ms_now(*s, real_ms); return true;
    case '\\':
      s->loop_start.reset();
      s->loop_end.reset();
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
  s->held = s->held || s->paused;  // a held frame is drawn again with the new targets
}

bool handle_mouse(DevSession* s, const Message& m, uint32_t real_ms) {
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
    dev_seek(s, timeline_ms_at(bar, m.x, s->song_ms), real_ms);
    return true;
  }
  if (!s->dragging) return false;
  if (m.kind == MessageKind::kMouseUp) s->dragging = false;
  // A drag moves many times a frame: only its latest place is taken, at the frame.
  s->pending_seek = timeline_ms_at(bar, m.x, s->song_ms);
  return true;
}

// The demo's frame: the held one after a jump and while paused, else the live one.
void draw_demo(DevSession* s, uint32_t real_ms) {
  if (s->pending_seek) {
    dev_seek(s, *s->pending_seek, real_ms);
    s->pending_seek.reset();
  }
  if (!s->paused && !s->held) {
    uint32_t now = demo_ms_now(*s, real_ms);
    if (s->loop_start && s->loop_end && *s->loop_start < *s->loop_end && now >= *s->loop_end) {
      dev_seek(s, *s->loop_start, real_ms);
    } else {
      s->time_ms = now;
    }
  }
  clock_set_virtual(kDevClockStart + s->time_ms);
  xm_output_step();  // paced by steps (tests): the music follows the clock
  if (s->overlay) pass_timer_begin(&s->passes);
  if (s->held) {
    intro_dev_draw_held();
    // Playing goes on from the rebuilt frame's time.
    s->held = s->paused;
    s->resume_real_ms = real_ms;
    s->resume_demo_ms = s->time_ms;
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
  pass_timer_init(&s->passes);
  s->schedule = intro_dev_cue_schedule(kDevFps);
  s->song_ms = static_cast<uint32_t>(intro_dev_song_seconds() * 1000.0);
  if (start.loop) {
    s->loop_start = static_cast<uint32_t>(std::llround(start.loop->first * 1000.0));
    s->loop_end = static_cast<uint32_t>(std::llround(start.loop->second * 1000.0));
  }
  s->paused = start.paused;
  const uint32_t real = clock_real_ms();
  dev_seek(s, std::llround(start.seconds * 1000.0), real);
  log_printf("dev: the demo maker's mode, %u cues over %u ms of song\n", static_cast<unsigned>(s->schedule.size()),
             s->song_ms);
}

void dev_seek(DevSession* s, int64_t ms, uint32_t real_ms) {
  ms = std::max<int64_t>(0, ms);
  const int64_t frame = (ms * kDevFps + 500) / 1000;  // the nearest frame of the grid
  s->time_ms = grid_ms(frame);
  // The clock first: the music starts again at the new time, and its sink counts from there.
  clock_set_virtual(kDevClockStart + s->time_ms);
  intro_dev_seek(s->time_ms, kDevFps, s->paused);
  s->held = true;
  s->resume_real_ms = real_ms;
  s->resume_demo_ms = s->time_ms;
}

void dev_set_paused(DevSession* s, bool paused, uint32_t real_ms) {
  if (paused == s->paused) return;
  if (paused) {
    // The picture holds the frame of the grid the time has reached, rebuilt so that it
    // is the same however often it is drawn; the music starts again there, paused.
    const uint32_t now = demo_ms_now(*s, real_ms);
    s->paused = true;
    dev_seek(s, now, real_ms);
    return;
  }
  s->paused = false;
  intro_dev_resume();
  s->resume_real_ms = real_ms;
  s->resume_demo_ms = s->time_ms;
}

bool dev_handle_message(DevSession* s, const Message& m, uint32_t real_ms) {
  switch (m.kind) {
    case MessageKind::kKeyDown: return handle_key(s, m.param, m.shift, real_ms);
    case MessageKind::kChar: return handle_char(s, m.param, real_ms);
    case MessageKind::kMouseDown:
    case MessageKind::kMouseMove:
    case MessageKind::kMouseUp: return handle_mouse(s, m, real_ms);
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
  update_title_clock(s->app, static_cast<float>(s->time_ms) * 0.001f);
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
    if (seconds && s.time_ms >= *seconds * 1000.0) break;
  }
}
