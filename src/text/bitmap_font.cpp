#include "text/bitmap_font.h"

#include <new>

#include "gfx/texture.h"

namespace {

float ratio(int32_t value, int32_t whole) { return static_cast<float>(value) / static_cast<float>(whole); }

void fill_glyphs(BitmapFont* font) {
  for (const GlyphRow& row : glyph_rows()) {
    font->glyphs[static_cast<uint8_t>(row.code)] = make_glyph(row, font->width, font->height);
  }
}

}  // namespace

Glyph make_glyph(const GlyphRow& row, int32_t atlas_width, int32_t atlas_height) {
  Glyph g{};
  // Each quotient is rounded to float before the sums, so neighbouring glyphs that
  // share an edge in the atlas share the same coordinate.
  const float left = ratio(row.x, atlas_width);
  const float top = ratio(row.y, atlas_height);
  g.norm_width = ratio(row.w, atlas_width);
  g.norm_height = ratio(row.h, atlas_height);
  const float right = left + g.norm_width;
  const float bottom = top + g.norm_height;
  g.corners[kTopLeft] = Vec2{left, top};
  g.corners[kTopRight] = Vec2{right, top};
  g.corners[kBottomRight] = Vec2{right, bottom};
  g.corners[kBottomLeft] = Vec2{left, bottom};
  g.width = row.w;
  g.height = row.h;
  g.x_offset = row.x_offset;
  g.y_offset = row.y_offset;
  g.advance = row.advance;
  g.atlas_width = atlas_width;
  g.atlas_height = atlas_height;
  g.norm_x_offset = ratio(row.x_offset, atlas_width);
  g.norm_y_offset = ratio(row.y_offset, atlas_height);
  g.norm_advance = ratio(row.advance, atlas_width);
  g.code = static_cast<uint8_t>(row.code);
  return g;
}

BitmapFont* create_bitmap_font(DecodedImage* atlas) {
  auto* font = new (std::nothrow) BitmapFont();  // value-initialised: every glyph zero
  if (font == nullptr) {
    free_image(atlas);
    return nullptr;
  }
  const bool decoded = atlas->width > 0 && atlas->height > 0;
  // Without an image, dividing by its 0 x 0 size would make every metric infinite or
  // NaN; the table's own atlas size keeps the layout as it would be.
  font->width = decoded ? atlas->width : kGlyphTableAtlasWidth;
  font->height = decoded ? atlas->height : kGlyphTableAtlasHeight;
  create_image_texture(&font->texture, atlas, GL_REPEAT);
  fill_glyphs(font);
  return font;
}

BitmapFont* load_bitmap_font() {
  DecodedImage atlas = load_png_resource(kFontAtlasId);
  return create_bitmap_font(&atlas);
}
