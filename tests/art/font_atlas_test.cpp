// The font atlas against the glyph table: every glyph inside its cell, every
// printable glyph drawn (white face and dark shadow), blank cells and the rest clear.
#include "font_atlas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "glyph_table.h"

namespace {

class FontAtlas : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    atlas_ = art::font_atlas(KELVARON_ART_FONT, &error);
    ASSERT_EQ(error, "");
  }
  static art::Image atlas_;
};
art::Image FontAtlas::atlas_;

const GlyphRow& cell_of(int code) {
  for (const GlyphRow& c : glyph_rows())
    if (c.code == code) return c;
  throw std::runtime_error("no cell");
}

// Bottom (or top) row of the glyph's white face, in line coordinates (pixels below
// the line's top edge), as the layout places it.
int face_edge(const art::Image& atlas, int code, bool bottom) {
  const GlyphRow& c = cell_of(code);
  int found = -1000;
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x)
      if (atlas.at(c.x + x, c.y + y)[3] > 200 && atlas.at(c.x + x, c.y + y)[0] > 200) {
        if (bottom || found == -1000) found = y;
        if (!bottom) return c.y_offset + found;
      }
  return c.y_offset + found;
}

TEST(GlyphTable, HasItsNinetyEightCellsInsideTheAtlasWithoutOverlap) {
  auto table = glyph_rows();
  ASSERT_EQ(table.size(), 98u);
  std::vector<int> codes;
  for (int c = 32; c <= 125; ++c) codes.push_back(c);
  for (int c : {160, 163, 170, 175}) codes.push_back(c);
  for (std::size_t i = 0; i < table.size(); ++i) {
    const GlyphRow& a = table[i];
    EXPECT_EQ(a.code, codes[i]);
    EXPECT_GE(a.x, 0);
    EXPECT_GE(a.y, 0);
    EXPECT_LE(a.x + a.w, kGlyphTableAtlasWidth);
    EXPECT_LE(a.y + a.h, kGlyphTableAtlasHeight);
    for (std::size_t j = i + 1; j < table.size(); ++j) {
      const GlyphRow& b = table[j];
      bool overlap = a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
      EXPECT_FALSE(overlap) << a.code << " and " << b.code;
    }
  }
}

TEST_F(FontAtlas, IsA1024By512RgbaImage) {
  EXPECT_EQ(atlas_.width, 1024);
  EXPECT_EQ(atlas_.height, 512);
  EXPECT_EQ(atlas_.channels, 4);
}

TEST_F(FontAtlas, DrawsNothingOutsideTheCellsOrOnTheirOuterRing) {
  std::vector<char> allowed(std::size_t(1024) * 512, 0);
  for (const GlyphRow& c : glyph_rows())
    for (int y = c.y + 1; y < c.y + c.h - 1; ++y)
      for (int x = c.x + 1; x < c.x + c.w - 1; ++x) allowed[std::size_t(y) * 1024 + x] = 1;
  int stray = 0;
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 1024; ++x) {
      const std::uint8_t* px = atlas_.at(x, y);
      if (px[3] == 0) {
        // Fully transparent texels are black too, so filtering never pulls in colour.
        ASSERT_EQ(px[0] + px[1] + px[2], 0) << x << "," << y;
      } else if (!allowed[std::size_t(y) * 1024 + x]) {
        ++stray;
      }
    }
  EXPECT_EQ(stray, 0);
}

TEST_F(FontAtlas, EveryPrintableGlyphHasAWhiteFaceAndADarkShadow) {
  for (const GlyphRow& c : glyph_rows()) {
    int face = 0, shadow = 0, any = 0;
    for (int y = c.y; y < c.y + c.h; ++y)
      for (int x = c.x; x < c.x + c.w; ++x) {
        const std::uint8_t* px = atlas_.at(x, y);
        any += px[3] > 0;
        face += px[3] == 255 && px[0] >= 250;
        shadow += px[3] > 64 && px[0] < 40;
      }
    if (art::is_blank_cell(c.code)) {
      EXPECT_EQ(any, 0) << "blank cell " << c.code;
    } else {
      EXPECT_GT(face, 20) << "glyph " << c.code;
      EXPECT_GT(shadow, 5) << "glyph " << c.code;
    }
  }
}

TEST_F(FontAtlas, GlyphsShareOneBaselineAndCapHeightWhenLaidOut) {
  // Letters without descenders end on the same line (round ones overshoot it by a
  // pixel or two, as type does); capitals and ascenders start on the same line, and
  // lower-case letters start lower.
  int base = face_edge(atlas_, 'H', true);
  for (int code : {'E', 'x', 'n', 'a', '0', '1', 'M', 'z'})
    EXPECT_NEAR(face_edge(atlas_, code, true), base, 2) << char(code);
  int cap = face_edge(atlas_, 'H', false);
  for (int code : {'E', 'T', 'b', 'd', '5'})
    EXPECT_NEAR(face_edge(atlas_, code, false), cap, 2) << char(code);
  EXPECT_GT(face_edge(atlas_, 'x', false), cap + 15);
  EXPECT_GT(face_edge(atlas_, 'g', true), base + 10);
}

TEST(FontAtlasErrors, MissingOrBrokenFontIsReportedNotDrawn) {
  std::string error;
  art::Image missing = art::font_atlas("/nonexistent/font.ttf", &error);
  EXPECT_EQ(missing.width, 0);
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos) << error;

  auto path = std::filesystem::temp_directory_path() / "kelvaron_not_a_font.ttf";
  std::ofstream(path) << "this is not a font";
  error.clear();
  art::Image broken = art::font_atlas(path.string(), &error);
  std::filesystem::remove(path);
  EXPECT_EQ(broken.width, 0);
  EXPECT_NE(error, "");
}

}  // namespace
