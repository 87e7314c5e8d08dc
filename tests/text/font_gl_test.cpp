// The font as the demo builds it: the atlas texture and the glyphs, and a font whose
// atlas is missing.
#include <cmath>
#include <cstring>

#include "support/log_capture.h"
#include "text/table_font.h"
#include "text/text_gl_fixture.h"

class FontGlTest : public TextGlTest {
 protected:
  static GLint level0(GLenum parameter) {
    GLint value = -1;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, parameter, &value);
    return value;
  }
  static GLint parameter(GLenum name) {
    GLint value = -1;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
  }
};

TEST_F(FontGlTest, LoadsTheAtlasAndFillsTheGlyphTable) {
  const BitmapFont* f = font();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->width, 1024);
  EXPECT_EQ(f->height, 512);
  glBindTexture(GL_TEXTURE_2D, f->texture);
  EXPECT_EQ(level0(GL_TEXTURE_WIDTH), 1024);
  EXPECT_EQ(level0(GL_TEXTURE_HEIGHT), 512);
  EXPECT_EQ(level0(GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA8);
  EXPECT_EQ(parameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
  EXPECT_EQ(parameter(GL_TEXTURE_WRAP_T), GL_REPEAT);
  EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
  EXPECT_EQ(parameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
  int filled = 0;
  for (int code = 0; code < 256; ++code) {
    const Glyph& g = find_glyph(*f, code);
    if (g.advance != 0) ++filled;
    EXPECT_EQ(std::memcmp(&g, &find_glyph(table_font(), code), sizeof(Glyph)), 0) << code;
  }
  EXPECT_EQ(filled, 98);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The atlas's glyph faces lie where the table says: the texels inside the 'M'
// rectangle hold opaque white, and a blank cell holds nothing opaque.
TEST_F(FontGlTest, GlyphRectanglesFrameTheirFacesInTheTexture) {
  glBindTexture(GL_TEXTURE_2D, font()->texture);
  std::vector<unsigned char> texels(1024 * 512 * 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  auto white_in = [&](int code) {
    const Glyph& g = find_glyph(*font(), code);
    const int x0 = static_cast<int>(std::lround(g.corners[kTopLeft].u * 1024));
    const int y0 = static_cast<int>(std::lround(g.corners[kTopLeft].v * 512));
    int white = 0;
    for (int y = y0; y < y0 + g.height; ++y)
      for (int x = x0; x < x0 + g.width; ++x) {
        const unsigned char* p = &texels[(static_cast<size_t>(y) * 1024 + x) * 4];
        white += p[0] > 200 && p[3] > 200;
      }
    return white;
  };
  EXPECT_GT(white_in('M'), 500);
  EXPECT_GT(white_in(163), 200);
  EXPECT_EQ(white_in(' '), 0);
}

// A missing atlas leaves the text invisible but every metric finite and as the
// shipped atlas would give it; nothing is logged.
TEST_F(FontGlTest, MissingAtlasKeepsTheMetricsOfTheTable) {
  ScopedWorkDir dir;
  ScopedLog log;
  DecodedImage nothing;
  BitmapFont* f = create_bitmap_font(&nothing);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->width, 1024);
  EXPECT_EQ(f->height, 512);
  EXPECT_NE(f->texture, 0u);
  glBindTexture(GL_TEXTURE_2D, f->texture);
  EXPECT_EQ(level0(GL_TEXTURE_WIDTH), 0);
  for (int code = 0; code < 256; ++code) {
    const Glyph& g = find_glyph(*f, code);
    EXPECT_TRUE(std::isfinite(g.norm_advance) && std::isfinite(g.corners[kBottomRight].v)) << code;
    EXPECT_EQ(g.norm_advance, find_glyph(table_font(), code).norm_advance) << code;
  }
  EXPECT_TRUE(log.lines().empty());
  delete f;
}
