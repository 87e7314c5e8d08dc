// Where each character's glyph lies in the font atlas and how it sits on the line.
// The atlas image is drawn to these rectangles, so the two must change together.
#pragma once
#include <cstdint>
#include <span>

// One row of the table, in pixels of the 1024 x 512 atlas, y counted from the
// image's top row.
struct GlyphRow {
  int16_t code;      // character code (Latin-1)
  int16_t x, y;      // top-left corner of the glyph's rectangle
  int16_t w, h;      // rectangle size
  int16_t x_offset;  // kept with the metrics; the layout starts every quad at the pen
  int16_t y_offset;  // how far the glyph hangs below the line's top edge
  int16_t advance;   // pen movement after the glyph
};

// The atlas size the rows are measured in.
constexpr int32_t kGlyphTableAtlasWidth = 1024;
constexpr int32_t kGlyphTableAtlasHeight = 512;

// The 98 rows: codes 32 to 125, then 160, 163, 170 and 175. Every other code has
// no glyph.
std::span<const GlyphRow> glyph_rows();
