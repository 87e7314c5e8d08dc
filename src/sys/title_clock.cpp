/*
 * Shows a clock and frame rate in the window title. title_clock_tick_at counts frames against real
 * time and formats the shown time, and both update functions apply it to one shared TitleClock.
 */
#include "sys/title_clock.h"

#include <cmath>
#include <cstdio>

#include "platform/gl_window.h"
#include "sys/app_window.h"

namespace {
TitleClock g_clock;

int32_t floor_i(float x) { return static_cast<int32_t>(std::floor(x)); }
}  // namespace

bool title_clock_tick(TitleClock* c, float seconds, bool fullscreen, char (&text)[kTitleBufferSize]) {
  return title_clock_tick_at(c, seconds, seconds, fullscreen, text);
}

bool title_clock_tick_at(TitleClock* c, float seconds, float real, bool fullscreen, char (&text)[kTitleBufferSize]) {
  if (seconds < 0.0f || fullscreen) return false;
  c->frames += 1;
  // The rate is the frame count of the last interval longer than a second, this frame included;
  // the first rate update comes once real time passes 1 s.
  if (real - c->last_update > 1.0f) {
    c->rate = c->frames;
    c->last_update = real;
    c->frames = 0;
  }
  // Only every fourth frame refreshes the title; after a rate update frames is 0, so that frame
  // refreshes too.
  if ((c->frames & 3) != 0) return false;
  const int32_t minutes = floor_i(seconds / 60.0f);
  const int32_t whole = floor_i(seconds - static_cast<float>(minutes) * 60.0f);
  // For 75.256 s this gives minutes 1, whole 15 and hundredths 25, shown as "01:15:25".
  const int32_t hundredths = floor_i(seconds * 100.0f) % 100;
  std::snprintf(text, kTitleBufferSize, "%02d:%02d:%02d  [%d fps]", minutes, whole, hundredths, c->rate);
  return true;
}

void update_title_clock(AppWindow* app, float seconds) { update_title_clock_at(app, seconds, seconds); }

void update_title_clock_at(AppWindow* app, float shown, float real) {
  char text[kTitleBufferSize];
  if (title_clock_tick_at(&g_clock, shown, real, app->settings->fullscreen != 0, text)) {
    gl_window_set_title(app->window, text);
  }
}
