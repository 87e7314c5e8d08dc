// The GL painter: the loading screen's painter on Linux, and the demo maker's overlay and
// timeline on every backend. The font is baked into a texture once per cell height (the
// only allocation); each call after that draws immediate-mode quads, the text blended.
#include "platform/gl_painter.h"

#include <GL/gl.h>
#include <stb_truetype.h>

#include <vector>

#include "platform/resources.h"

namespace {
constexpr int kLoadingFontId = 1;  // TTF resource
constexpr int kAtlasSize = 512;
constexpr int kFirstChar = 32;
constexpr int kCharCount = 95;

struct BakedFont {
  int cell_height = 0;
  float ascent = 0;
  GLuint texture = 0;
  stbtt_bakedchar chars[kCharCount];
};
BakedFont g_font;

// Bakes the printable ASCII range once per cell height; the texture lives with the context.
bool bake_font(int cell_height) {
  if (g_font.texture != 0 && g_font.cell_height == cell_height) return true;
  ResourceBytes ttf;
  if (!find_resource("TTF", kLoadingFontId, &ttf)) return false;
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, ttf.data, stbtt_GetFontOffsetForIndex(ttf.data, 0))) return false;
  std::vector<unsigned char> alpha(kAtlasSize * kAtlasSize);
  if (stbtt_BakeFontBitmap(ttf.data, 0, static_cast<float>(cell_height), alpha.data(), kAtlasSize, kAtlasSize,
                           kFirstChar, kCharCount, g_font.chars) == 0) {
    return false;
  }
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  g_font.ascent = ascent * stbtt_ScaleForPixelHeight(&info, static_cast<float>(cell_height));
  g_font.cell_height = cell_height;
  if (g_font.texture == 0) glGenTextures(1, &g_font.texture);
  glBindTexture(GL_TEXTURE_2D, g_font.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, kAtlasSize, kAtlasSize, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
               alpha.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return true;
}

void fill(int left, int top, int right, int bottom, Rgb c) {
  if (right <= left || bottom <= top) return;
  glColor3ub(c.r, c.g, c.b);
  glRecti(left, top, right, bottom);
}
}  // namespace

void gl_painter_begin(int width, int height) {
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, width, height, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glViewport(0, 0, width, height);
  // Whatever the frame before left on: a rectangle is solid, not added to the frame
  // or cut to the sun's scissor box.
  for (GLenum cap : {GL_DEPTH_TEST, GL_LIGHTING, GL_CULL_FACE, GL_TEXTURE_2D, GL_BLEND, GL_SCISSOR_TEST,
                     GL_ALPHA_TEST, GL_FOG, GL_STENCIL_TEST}) {
    glDisable(cap);
  }
}

void gl_painter_shade(int left, int top, int right, int bottom, Rgb colour, uint8_t alpha) {
  if (right <= left || bottom <= top) return;
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4ub(colour.r, colour.g, colour.b, alpha);
  glRecti(left, top, right, bottom);
  glDisable(GL_BLEND);
}

void gl_painter_rectangle(int left, int top, int right, int bottom, Rgb inside, Rgb pen) {
  fill(left, top, right, bottom, pen);
  fill(left + 1, top + 1, right - 1, bottom - 1, inside);
}

void gl_painter_text(int x, int y, int cell_height, const char* text, Rgb colour) {
  if (!bake_font(cell_height)) return;
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, g_font.texture);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glColor3ub(colour.r, colour.g, colour.b);
  float pen_x = static_cast<float>(x);
  float pen_y = y + g_font.ascent;  // baseline
  glBegin(GL_QUADS);
  for (const char* p = text; *p != '\0'; ++p) {
    const int c = static_cast<unsigned char>(*p);
    if (c < kFirstChar || c >= kFirstChar + kCharCount) continue;
    stbtt_aligned_quad q;
    stbtt_GetBakedQuad(g_font.chars, kAtlasSize, kAtlasSize, c - kFirstChar, &pen_x, &pen_y, &q, 1);
    glTexCoord2f(q.s0, q.t0);
    glVertex2f(q.x0, q.y0);
    glTexCoord2f(q.s1, q.t0);
    glVertex2f(q.x1, q.y0);
    glTexCoord2f(q.s1, q.t1);
    glVertex2f(q.x1, q.y1);
    glTexCoord2f(q.s0, q.t1);
    glVertex2f(q.x0, q.y1);
  }
  glEnd();
  glDisable(GL_BLEND);
  glDisable(GL_TEXTURE_2D);  // rectangles after the text stay untextured
}

void gl_painter_end() {
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopAttrib();
}
