// The layout both the credits and the scroller follow. Text is set at a scale s in
// units per atlas width, the pen starting at 0: each glyph's quad starts at the pen
// (its x offset is not applied), hangs below the line's top edge y = 0 by its y
// offset, and the pen then moves by the glyph's advance. Widths are in units of the
// atlas width and heights in units of the atlas height, so with a 2:1 atlas a drawn
// glyph is twice as tall for its width as it is in atlas pixels.
#pragma once
#include "gfx/vec.h"
#include "text/bitmap_font.h"

// One glyph's quad, its vertices in drawing order (top-left, bottom-left,
// bottom-right, top-right), each with its texture corner.
struct GlyphQuad {
  Vec3 vertices[4];
  Vec2 tex_coords[4];
};

// The quad of `glyph` with the pen at `pen`, every vertex moved by `origin`.
GlyphQuad layout_glyph(const Glyph& glyph, float pen, float scale, const Vec3& origin);

// How far one glyph moves the pen at this scale.
inline float glyph_advance(const Glyph& glyph, float scale) { return glyph.norm_advance * scale; }

// The pen position after the whole zero-terminated text: the sum of the advances,
// the last character's included (not the extent of the quads). Accumulated glyph by
// glyph exactly as the layout moves the pen.
float text_width(const BitmapFont& font, const char* text, float scale);
