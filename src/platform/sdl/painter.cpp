// The loading screen's painter on this backend is the GL one.
#include "platform/painter.h"

#include "platform/gl_painter.h"

void painter_begin(int width, int height) { gl_painter_begin(width, height); }

void painter_rectangle(int left, int top, int right, int bottom, Rgb fill, Rgb pen) {
  gl_painter_rectangle(left, top, right, bottom, fill, pen);
}

void painter_text(int x, int y, int cell_height, const char* text, Rgb colour) {
  gl_painter_text(x, y, cell_height, text, colour);
}

void painter_end() { gl_painter_end(); }
