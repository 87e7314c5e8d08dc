// The clock and frame rate in the title bar of a windowed run. Main thread only.
#pragma once
#include <cstdint>

struct AppWindow;

struct TitleClock {
  int32_t frames = 0;        // counted since the last rate update
  int32_t rate = 0;          // frame rate shown
  float last_update = 0.0f;  // seconds at the last rate update
};

inline constexpr int kTitleBufferSize = 64;

// Counts one frame at `seconds`; returns true and writes "mm:ss:hh  [N fps]" into
// `text` when the title is due for a refresh (every fourth frame). Fullscreen runs
// and negative times count nothing.
bool title_clock_tick(TitleClock* clock, float seconds, bool fullscreen, char (&text)[kTitleBufferSize]);
// The same showing `shown` seconds while the frames are counted by `real` seconds, for
// a clock that may stand or go back (the demo maker's mode).
bool title_clock_tick_at(TitleClock* clock, float shown, float real, bool fullscreen,
                         char (&text)[kTitleBufferSize]);

// Counts the frame with the process's clock and sets the window text when due.
void update_title_clock(AppWindow* app, float seconds);
// The same with the frames counted by real time (title_clock_tick_at).
void update_title_clock_at(AppWindow* app, float shown, float real);
