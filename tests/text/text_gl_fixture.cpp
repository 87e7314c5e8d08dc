/*
 * Supplies the GL text fixture's helpers. Suite setup loads the shipped font once for all tests.
 * set_demo_view puts back the projection, depth and blend state the text pass expects, and clears
 * the window. lit_area reads the window back and returns the bounding box and count of pixels
 * brighter than a threshold. TextGlState::read snapshots the state the text touches, so a test can
 * compare it before and after a draw.
 */
#include "text/text_gl_fixture.h"

const BitmapFont* TextGlTest::font_ = nullptr;

void TextGlTest::SetUpTestSuite() {
  // The base suite setup runs before the font is loaded, so the font is built inside the suite's
  // context and lives only as long as that suite.
  GlTest::SetUpTestSuite();
  font_ = load_bitmap_font();
}

void TextGlTest::set_demo_view() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(30.0, 4.0 / 3.0, 1.0, 10000.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

TextGlTest::Lit TextGlTest::lit_area(int threshold) {
  const std::vector<unsigned char> px = read_pixels(0, 0, kWidth, kHeight);
  Lit lit;
  for (int row = 0; row < kHeight; ++row) {
    for (int x = 0; x < kWidth; ++x) {
      const unsigned char* p = &px[(static_cast<size_t>(row) * kWidth + x) * 4];
      // A pixel counts as lit when any of red, green or blue is above the threshold, so dim
      // fringes at or below 8 are ignored by default.
      if (p[0] <= threshold && p[1] <= threshold && p[2] <= threshold) continue;
      const int y = kHeight - 1 - row;  // GL reads the bottom row first
      if (!lit.any) lit = Lit{true, x, x, y, y, 0};
      lit.left = std::min(lit.left, x);
      lit.right = std::max(lit.right, x);
      lit.top = std::min(lit.top, y);
      lit.bottom = std::max(lit.bottom, y);
      lit.count += 1;
    }
  }
  return lit;
}

TextGlState TextGlState::read() {
  TextGlState s{};
  s.depth_test = glIsEnabled(GL_DEPTH_TEST);
  s.blend = glIsEnabled(GL_BLEND);
  s.texture_2d = glIsEnabled(GL_TEXTURE_2D);
  s.lighting = glIsEnabled(GL_LIGHTING);
  s.vertex_array = glIsEnabled(GL_VERTEX_ARRAY);
  s.tex_coord_array = glIsEnabled(GL_TEXTURE_COORD_ARRAY);
  s.normal_array = glIsEnabled(GL_NORMAL_ARRAY);
  glGetIntegerv(GL_MATRIX_MODE, &s.matrix_mode);
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &s.modelview_depth);
  glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &s.projection_depth);
  glGetFloatv(GL_CURRENT_COLOR, s.colour);
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &s.array_buffer);
  return s;
}
