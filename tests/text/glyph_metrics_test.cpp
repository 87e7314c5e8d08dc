// The metrics derived from the glyph table: the derived fields follow the atlas size,
// and every character code finds an entry.
#include <gtest/gtest.h>

#include "text/bitmap_font.h"
#include "text/table_font.h"

TEST(GlyphMetrics, DerivedFieldsDivideByTheAtlasSize) {
  // The pound sign at (737, 0), 56 x 96, advance 51, in the 1024 x 512 atlas.
  const Glyph& g = find_glyph(table_font(), 163);
  EXPECT_EQ(g.code, 163);
  EXPECT_FLOAT_EQ(g.corners[kTopLeft].u, 737.0f / 1024);
  EXPECT_FLOAT_EQ(g.corners[kTopLeft].v, 0.0f);
  EXPECT_FLOAT_EQ(g.corners[kBottomRight].u, 737.0f / 1024 + 56.0f / 1024);
  EXPECT_FLOAT_EQ(g.corners[kBottomRight].v, 96.0f / 512);
  EXPECT_EQ(g.corners[kTopRight].u, g.corners[kBottomRight].u);
  EXPECT_EQ(g.corners[kTopRight].v, g.corners[kTopLeft].v);
  EXPECT_EQ(g.corners[kBottomLeft].u, g.corners[kTopLeft].u);
  EXPECT_EQ(g.corners[kBottomLeft].v, g.corners[kBottomRight].v);
  EXPECT_EQ(g.width, 56);
  EXPECT_EQ(g.height, 96);
  EXPECT_FLOAT_EQ(g.norm_width, 56.0f / 1024);
  EXPECT_FLOAT_EQ(g.norm_height, 96.0f / 512);  // heights in atlas heights
  EXPECT_FLOAT_EQ(g.norm_y_offset, 7.0f / 512);
  EXPECT_FLOAT_EQ(g.norm_advance, 51.0f / 1024);
  EXPECT_EQ(g.atlas_width, 1024);
  EXPECT_EQ(g.atlas_height, 512);

  // A replacement atlas of another size changes only the normalised fields.
  const GlyphRow row{65, 844, 100, 52, 96, -6, 7, 47};
  const Glyph big = make_glyph(row, 2048, 1024);
  EXPECT_FLOAT_EQ(big.norm_advance, 47.0f / 2048);
  EXPECT_FLOAT_EQ(big.corners[kTopLeft].v, 100.0f / 1024);
  EXPECT_EQ(big.advance, 47);
}

TEST(GlyphMetrics, BlankCellsAndTheOneUnusualOffset) {
  struct Case {
    int code;
    int advance;
  };
  for (Case c : {Case{32, 37}, Case{160, 37}, Case{170, 41}, Case{175, 42}}) {
    const Glyph& g = find_glyph(table_font(), c.code);
    SCOPED_TRACE(c.code);
    EXPECT_EQ(g.width, 13);
    EXPECT_EQ(g.height, 13);
    EXPECT_EQ(g.advance, c.advance);
  }
  EXPECT_EQ(find_glyph(table_font(), '1').x_offset, -3);
  EXPECT_FLOAT_EQ(find_glyph(table_font(), ' ').norm_advance * 10.0f, 37.0f / 1024 * 10.0f);
}

// Codes without a row are zero entries: no quad, no advance. Codes outside a byte,
// or plain chars above 127 (negative where char is signed), are taken as unsigned
// bytes and never index outside the table.
TEST(GlyphMetrics, EveryCodeFindsAnEntryAndMissingOnesAreEmpty) {
  const BitmapFont& font = table_font();
  for (int code : {0, 9, 31, 126, 127, 159, 161, 200, 255}) {
    const Glyph& g = find_glyph(font, code);
    SCOPED_TRACE(code);
    EXPECT_EQ(g.advance, 0);
    EXPECT_EQ(g.norm_advance, 0.0f);
    EXPECT_EQ(g.norm_width, 0.0f);
    EXPECT_EQ(g.corners[kBottomRight].u, 0.0f);
  }
  EXPECT_EQ(&find_glyph(font, '\xA3'), &font.glyphs[163]);
  EXPECT_EQ(&find_glyph(font, static_cast<char>(-1)), &font.glyphs[255]);
  EXPECT_EQ(&find_glyph(font, 256 + 'A'), &font.glyphs['A']);
  EXPECT_EQ(&find_glyph(font, -256 + 'A'), &font.glyphs['A']);
}
