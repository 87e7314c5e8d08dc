// The font atlas is drawn to the text layout's glyph table (text/glyph_table.h): each
// glyph inside the rectangle the layout reads, in an atlas of the size the table is
// measured in.
#pragma once
#include "text/glyph_table.h"

namespace art {

// True for the cells that are deliberately blank (the spaces and two unused codes).
bool is_blank_cell(int code);

}  // namespace art
