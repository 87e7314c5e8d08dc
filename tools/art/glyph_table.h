// Where each character's glyph lies in the 1024 x 512 font atlas and how it sits on
// the line. The text layout reads the same numbers, so the atlas must put every glyph
// inside its rectangle.
#pragma once
#include <span>

namespace art {

constexpr int kAtlasWidth = 1024;
constexpr int kAtlasHeight = 512;

struct GlyphCell {
  int code;      // character code (Latin-1)
  int x, y;      // top-left corner of the rectangle in the atlas, y from the top row
  int w, h;      // rectangle size in atlas pixels
  int x_offset;  // not applied by the layout
  int y_offset;  // how far the rectangle hangs below the line's top edge
  int advance;   // pen movement after the glyph
};

// The 98 cells: codes 32 to 125, then 160, 163, 170 and 175.
std::span<const GlyphCell> glyph_table();

// True for the cells that are deliberately blank (the spaces and two unused codes).
bool is_blank_cell(int code);

}  // namespace art
