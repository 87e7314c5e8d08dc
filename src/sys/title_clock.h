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

// Counts the frame with the process's clock and sets the window text when due.
void update_title_clock(AppWindow* app, float seconds);
