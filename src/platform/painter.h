// A tiny 2D painter for the loading screen: solid rectangles with a one-pixel
// outline, and anti-aliased text in the loading font (Liberation Sans, embedded).
// Draws with GL into the current context's back buffer, in window pixels with the
// origin at the top left. Main thread only; leaves the GL state as it found it.
#pragma once
#include <cstdint>

struct Rgb {
  uint8_t r, g, b;
};

void painter_begin(int width, int height);
// Fills left..right-1 x top..bottom-1 with `fill` and outlines it with `pen`, as a
// rectangle drawn with the screen's default black pen covers those pixels.
void painter_rectangle(int left, int top, int right, int bottom, Rgb fill, Rgb pen);
// Text whose character cell (ascent + descent) is `cell_height` pixels, its top at y.
void painter_text(int x, int y, int cell_height, const char* text, Rgb colour);
void painter_end();
