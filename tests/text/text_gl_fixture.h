// GL tests of the text: the shipped font loaded once, the director's projection, and
// the scene's blending, plus helpers that find where something was drawn.
#pragma once
#include <vector>

#include "support/gl_fixture.h"
#include "text/bitmap_font.h"

// The context, and so every GL object, lasts for one test suite: suites that keep
// text objects make them in their own SetUpTestSuite.
class TextGlTest : public GlTest {
 protected:
  static void SetUpTestSuite();
  static const BitmapFont* font() { return font_; }

  // What the director and the scene leave before the text draws: the 30-degree
  // perspective at 4:3, depth test with GL_LEQUAL, additive blending by alpha.
  static void set_demo_view();

  // Bounds of the lit pixels of the window, in pixels from the top-left corner;
  // empty when nothing is lit.
  struct Lit {
    bool any = false;
    int left = 0, right = 0, top = 0, bottom = 0;
    int count = 0;
  };
  static Lit lit_area(int threshold = 8);

 private:
  static const BitmapFont* font_;
};

// The GL state the text touches, read in one go so a test can compare before/after.
struct TextGlState {
  bool depth_test, blend, texture_2d, lighting;
  bool vertex_array, tex_coord_array, normal_array;
  int matrix_mode, modelview_depth, projection_depth;
  float colour[4];
  int array_buffer;
  static TextGlState read();
};
