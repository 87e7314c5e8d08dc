// The painter's operations drawn with GL over whatever the back buffer holds: solid
// rectangles with a one-pixel outline and anti-aliased text in the embedded loading font
// (Liberation Sans), in window pixels with the origin at the top left. The same on every
// backend, so what the demo maker's mode draws over a frame leaves the frame around it
// as it was. Main thread, GL context current; leaves the GL state as it found it.
#pragma once

#include <cstdint>

#include "platform/painter.h"  // Rgb

void gl_painter_begin(int width, int height);
void gl_painter_rectangle(int left, int top, int right, int bottom, Rgb fill, Rgb pen);
// Lays `colour` over the rectangle at `alpha` (0..255): the frame shows through.
void gl_painter_shade(int left, int top, int right, int bottom, Rgb colour, uint8_t alpha);
void gl_painter_text(int x, int y, int cell_height, const char* text, Rgb colour);
void gl_painter_end();
