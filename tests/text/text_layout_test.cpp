// The layout rule: quads start at the pen and hang below the line by their y offset,
// vertices come top-left, bottom-left, bottom-right, top-right with their texture
// corners, and the pen moves by the advance, the last character's included.
#include "text/text_layout.h"

#include <gtest/gtest.h>

#include "text/table_font.h"

TEST(TextLayout, QuadHangsBelowTheLineAndCarriesItsCorners) {
  const Glyph& g = find_glyph(table_font(), 'g');  // 49 x 96, y offset 28
  const Vec3 origin{1.0f, 2.0f, -3.0f};
  const GlyphQuad q = layout_glyph(g, 0.5f, 10.0f, origin);
  const float left = 0.5f + 1.0f;
  const float right = 0.5f + 49.0f / 1024 * 10.0f + 1.0f;
  const float top = -(28.0f / 512 * 10.0f) + 2.0f;
  const float bottom = -((96.0f / 512 + 28.0f / 512) * 10.0f) + 2.0f;
  const float expected[4][2] = {{left, top}, {left, bottom}, {right, bottom}, {right, top}};
  const GlyphCorner corners[4] = {kTopLeft, kBottomLeft, kBottomRight, kTopRight};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(q.vertices[i].x, expected[i][0]);
    EXPECT_FLOAT_EQ(q.vertices[i].y, expected[i][1]);
    EXPECT_EQ(q.vertices[i].z, -3.0f);
    EXPECT_EQ(q.tex_coords[i].u, g.corners[corners[i]].u);
    EXPECT_EQ(q.tex_coords[i].v, g.corners[corners[i]].v);
  }
  // The x offset is not applied: the digit 1 (offset -3) starts at the pen too.
  EXPECT_EQ(layout_glyph(find_glyph(table_font(), '1'), 0.25f, 1.0f, Vec3{0, 0, 0}).vertices[0].x, 0.25f);
}

TEST(TextLayout, WidthIsTheSumOfAdvancesNotTheQuadExtent) {
  struct Case {
    const char* text;
    int advance_pixels;
  };
  const Case cases[] = {
      {"", 0},
      {" ", 37},
      {"Wi", 68 + 21},
      {"a b", 45 + 37 + 45},
      {"x~y", 45 + 0 + 45},  // no glyph for the tilde: no advance
      {"\xA3"
       "1",
       51 + 35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_FLOAT_EQ(text_width(table_font(), c.text, 10.0f), c.advance_pixels / 1024.0f * 10.0f);
  }
  // 'W' is 73 pixels wide but advances 68: the width ends at the pen, short of the quad.
  const GlyphQuad w = layout_glyph(find_glyph(table_font(), 'W'), 0.0f, 1.0f, Vec3{0, 0, 0});
  EXPECT_GT(w.vertices[2].x, text_width(table_font(), "W", 1.0f));
}

TEST(TextLayout, UnknownCharactersGiveAnEmptyQuadAtThePen) {
  for (int code : {int{'~'}, int{'\t'}, 0x80}) {
    const GlyphQuad q = layout_glyph(find_glyph(table_font(), code), 2.0f, 10.0f, Vec3{0, 0, 0});
    for (const Vec3& v : q.vertices) {
      EXPECT_EQ(v.x, 2.0f);
      EXPECT_EQ(v.y, 0.0f);
    }
  }
}
