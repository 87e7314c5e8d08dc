#include "glyph_table.h"

#include <array>

#include "text/glyph_table.h"  // the one table, shared with the text layout

namespace art {
namespace {

constexpr std::size_t kCellCount = 98;  // codes 32 to 125, then 160, 163, 170, 175

std::array<GlyphCell, kCellCount> make_cells() {
  std::array<GlyphCell, kCellCount> cells{};
  const auto rows = glyph_rows();
  for (std::size_t i = 0; i < cells.size() && i < rows.size(); ++i) {
    const GlyphRow& r = rows[i];
    cells[i] = GlyphCell{r.code, r.x, r.y, r.w, r.h, r.x_offset, r.y_offset, r.advance};
  }
  return cells;
}

}  // namespace

std::span<const GlyphCell> glyph_table() {
  static const std::array<GlyphCell, kCellCount> cells = make_cells();
  return cells;
}

bool is_blank_cell(int code) { return code == 32 || code == 160 || code == 170 || code == 175; }

}  // namespace art
