// A font filled from the glyph table over a 1024 x 512 atlas, without a texture: the
// layout and timing tests need no GL context.
#pragma once
#include "text/bitmap_font.h"

inline const BitmapFont& table_font() {
  static const BitmapFont* font = [] {
    auto* f = new BitmapFont();
    f->width = 1024;
    f->height = 512;
    for (const GlyphRow& row : glyph_rows()) {
      f->glyphs[static_cast<uint8_t>(row.code)] = make_glyph(row, 1024, 512);
    }
    return f;
  }();
  return *font;
}
