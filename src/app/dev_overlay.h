// What the demo maker's mode draws over the demo's frame: the timeline along the bottom
// (the cues as marks, the loop, the play head) and, when asked for, the overlay (time and
// song position, frame and pass timings, the cues, the framebuffer sizes, the shader
// status). Drawn with the GL painter in window pixels over the frame, the same on every
// backend. Main thread.
#pragma once
#include <cstdint>
#include <string_view>

struct DevSession;

// The timeline's bar in window pixels (left, top, right, bottom) for a window of that size.
struct DevRect {
  int left, top, right, bottom;
  bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};
DevRect timeline_rect(int width, int height);
// The demo time under window column x on the timeline, clamped to its ends.
uint32_t timeline_ms_at(const DevRect& bar, int x, uint32_t song_ms);

// The framebuffer-size buttons of the overlay: "256", "512", "1024", "screen".
inline constexpr int kFramebufferChoices = 4;
DevRect framebuffer_button(int index, int width);  // along the top right of the window
const char* framebuffer_choice_name(int index);

// "m:ss.mmm"
void format_time(uint32_t ms, char (&text)[16]);

// Draws the timeline, and the overlay when it is on. `shader_status` is shown in red
// at the top when not empty.
void draw_dev_overlay(const DevSession& s, int width, int height, std::string_view shader_status);
