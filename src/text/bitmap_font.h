// The demo's one font: an atlas texture of pre-rendered glyphs (white faces with a
// baked drop shadow on a transparent background) and, per character code, where the
// glyph lies in the atlas and how it sits on the line. Main thread, GL context current.
#pragma once
#include <GL/gl.h>

#include <cstdint>

#include "gfx/vec.h"
#include "sys/loaders/image.h"
#include "text/glyph_table.h"

// The atlas resource: type "PNG", this id.
constexpr uint16_t kFontAtlasId = 200;

// Texture corner indices into Glyph::corners.
enum GlyphCorner { kTopLeft = 0, kTopRight = 1, kBottomRight = 2, kBottomLeft = 3 };

// One character's glyph. Codes without a glyph keep an all-zero entry: a zero-sized
// quad with zero texture corners and no advance.
struct Glyph {
  // (u, v) of the rectangle's corners, in GlyphCorner order; v = 0 is the atlas's
  // top row.
  Vec2 corners[4];
  float norm_width;   // w / W
  float norm_height;  // h / H
  int32_t width;      // w in pixels
  int32_t height;     // h in pixels
  int32_t x_offset;
  int32_t y_offset;
  int32_t advance;
  int32_t atlas_width;  // W and H the normalised fields were divided by
  int32_t atlas_height;
  float norm_x_offset;  // x offset / W
  float norm_y_offset;  // y offset / H
  float norm_advance;   // advance / W
  uint8_t code;
};

struct BitmapFont {
  int32_t width;  // W and H of the atlas the glyph metrics are divided by
  int32_t height;
  GLuint texture;
  Glyph glyphs[256];  // indexed by the character code as an unsigned byte
};

// Decodes the atlas resource, uploads it (repeat wrap, linear filters, no mipmaps)
// and fills the glyphs from the glyph table. Null only if the record itself cannot
// be allocated. A missing or undecodable atlas still gives a font: its texture has
// no image (so the text draws nothing) and the metrics are those of the 1024 x 512
// atlas the table describes, so layouts stay finite and unchanged.
BitmapFont* load_bitmap_font();

// The same from an atlas already decoded (tests bring their own); the pixels are
// released after the upload.
BitmapFont* create_bitmap_font(DecodedImage* atlas);

// The glyph of one row, its normalised fields divided by the given atlas size.
Glyph make_glyph(const GlyphRow& row, int32_t atlas_width, int32_t atlas_height);

// The code is taken as an unsigned byte, so a plain (signed) char above 127 finds
// its Latin-1 glyph and every int finds an entry; never out of the table.
inline const Glyph& find_glyph(const BitmapFont& font, int code) {
  return font.glyphs[static_cast<uint8_t>(code)];
}
