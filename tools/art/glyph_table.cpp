/*
 * Names the glyph-table codes the font atlas leaves undrawn.
 */
#include "glyph_table.h"

namespace art {

bool is_blank_cell(int code) { return code == 32 || code == 160 || code == 170 || code == 175; }

}  // namespace art
