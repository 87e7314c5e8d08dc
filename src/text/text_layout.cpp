/*
 * Builds glyph quads from the font's normalised metrics, and measures text by summing the same
 * advances the layout uses.
 */
#include "text/text_layout.h"

GlyphQuad layout_glyph(const Glyph& glyph, float pen, float scale, const Vec3& origin) {
  const float left = pen + origin.x;
  const float right = pen + glyph.norm_width * scale + origin.x;
  // A glyph hangs below the line, so its y values are negative: with y offset 0.1, height 0.05 and
  // scale 1, the quad runs from top -0.1 to bottom -0.15.
  const float top = -(glyph.norm_y_offset * scale) + origin.y;
  const float bottom = -((glyph.norm_height + glyph.norm_y_offset) * scale) + origin.y;
  const float z = origin.z;
  return GlyphQuad{{{left, top, z}, {left, bottom, z}, {right, bottom, z}, {right, top, z}},
                   {glyph.corners[kTopLeft], glyph.corners[kBottomLeft], glyph.corners[kBottomRight],
                    glyph.corners[kTopRight]}};
}

float text_width(const BitmapFont& font, const char* text, float scale) {
  float pen = 0.0f;
  for (const char* c = text; *c != '\0'; ++c) pen += glyph_advance(find_glyph(font, *c), scale);
  return pen;
}
