// The loading screen painted with GDI: rectangles with the given pen and brush and
// anti-aliased text in an Arial face, drawn into an off-screen bitmap of the window's
// size, which is then put into the GL back buffer, so the following buffer swap shows
// it (and a capture reads it back) like any other frame.
#include "platform/painter.h"

#include <windows.h>
#include <GL/gl.h>

#ifndef GL_BGRA_EXT
#define GL_BGRA_EXT 0x80E1
#endif

namespace {
struct Canvas {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old_bitmap = nullptr;
  void* pixels = nullptr;
  int width = 0;
  int height = 0;
};
Canvas g_canvas;

COLORREF colour_of(Rgb c) { return RGB(c.r, c.g, c.b); }
}  // namespace

void painter_begin(int width, int height) {
  Canvas& c = g_canvas;
  c.width = width;
  c.height = height;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // bottom row first, as GL takes pixels
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  c.dc = CreateCompatibleDC(nullptr);
  c.bitmap = c.dc != nullptr ? CreateDIBSection(c.dc, &info, DIB_RGB_COLORS, &c.pixels, nullptr, 0) : nullptr;
  if (c.bitmap == nullptr) {
    if (c.dc != nullptr) DeleteDC(c.dc);
    c = Canvas{};
    return;
  }
  c.old_bitmap = SelectObject(c.dc, c.bitmap);
}

void painter_rectangle(int left, int top, int right, int bottom, Rgb fill, Rgb pen) {
  if (g_canvas.dc == nullptr) return;
  HBRUSH brush = CreateSolidBrush(colour_of(fill));
  HPEN outline = CreatePen(PS_SOLID, 1, colour_of(pen));
  HGDIOBJ old_brush = SelectObject(g_canvas.dc, brush);
  HGDIOBJ old_pen = SelectObject(g_canvas.dc, outline);
  Rectangle(g_canvas.dc, left, top, right, bottom);
  SelectObject(g_canvas.dc, old_pen);
  SelectObject(g_canvas.dc, old_brush);
  DeleteObject(outline);
  DeleteObject(brush);
}

void painter_text(int x, int y, int cell_height, const char* text, Rgb colour) {
  if (g_canvas.dc == nullptr) return;
  SetBkMode(g_canvas.dc, TRANSPARENT);
  SetTextColor(g_canvas.dc, colour_of(colour));
  HFONT font = CreateFontA(cell_height, 0, 0, 0, 0, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "arial");
  HGDIOBJ old_font = SelectObject(g_canvas.dc, font);
  TextOutA(g_canvas.dc, x, y, text, lstrlenA(text));
  SelectObject(g_canvas.dc, old_font);
  DeleteObject(font);
}

void painter_end() {
  Canvas& c = g_canvas;
  if (c.dc == nullptr) return;
  GdiFlush();
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, c.width, 0, c.height, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glViewport(0, 0, c.width, c.height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_FOG);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelZoom(1.0f, 1.0f);
  glRasterPos2i(0, 0);
  glDrawPixels(c.width, c.height, GL_BGRA_EXT, GL_UNSIGNED_BYTE, c.pixels);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopClientAttrib();
  glPopAttrib();
  SelectObject(c.dc, c.old_bitmap);
  DeleteObject(c.bitmap);
  DeleteDC(c.dc);
  c = Canvas{};
}
