// Glyph shapes come from a bold sans-serif TrueType font, drawn with one vertical
// scale so that all glyphs share a baseline, and squeezed horizontally to the cell
// widths of the glyph table. The text is shown twice as tall as the atlas draws it
// (its heights are in units of the atlas height, half its width), so vertical stems
// are thickened to keep the strokes balanced on screen.
#include "font_atlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "glyph_table.h"

namespace art {
namespace {

constexpr int kBaseline = 95;     // baseline, in pixels below the line's top edge
constexpr float kCapHeight = 84;  // height of the capitals in atlas pixels
constexpr int kShadowShift = 3;   // drop shadow, down and to the right
constexpr int kShadowBlur = 2;    // how far the blurred shadow spreads (two 3x3 box passes)
constexpr int kMarginLead = 4;    // free pixels left and above the face (blur, filtering)
constexpr int kMarginTrail = kShadowShift + kShadowBlur;  // right and below: the shadow
constexpr int kEmbolden = 2;                              // stems grow by this many pixels on each side

// A coverage bitmap (0..1) placed at (left, top) in cell coordinates.
struct Coverage {
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<float> alpha;
  float at(int x, int y) const {
    x -= left;
    y -= top;
    if (x < 0 || y < 0 || x >= width || y >= height) return 0.f;
    return alpha[std::size_t(y) * width + x];
  }
};

// Rasterises one glyph at scales (sx, sy) and widens it horizontally by kEmbolden.
Coverage rasterise(const stbtt_fontinfo& font, int glyph, float sx, float sy) {
  int x0, y0, x1, y1;
  stbtt_GetGlyphBitmapBox(&font, glyph, sx, sy, &x0, &y0, &x1, &y1);
  int w = x1 - x0, h = y1 - y0;
  Coverage c;
  if (w <= 0 || h <= 0) return c;
  std::vector<unsigned char> raw(std::size_t(w) * h);
  stbtt_MakeGlyphBitmap(&font, raw.data(), w, h, w, sx, sy, glyph);
  c.left = x0 - kEmbolden;
  c.top = y0;  // relative to the baseline, negative above it
  c.width = w + 2 * kEmbolden;
  c.height = h;
  c.alpha.assign(std::size_t(c.width) * h, 0.f);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < c.width; ++x) {
      float m = 0;
      for (int dx = -kEmbolden; dx <= kEmbolden; ++dx) {
        int sxp = x - kEmbolden + dx;
        if (sxp >= 0 && sxp < w) m = std::max(m, float(raw[std::size_t(y) * w + sxp]) / 255.f);
      }
      c.alpha[std::size_t(y) * c.width + x] = m;
    }
  }
  return c;
}

// Ink width of `glyph` in font units.
float ink_width(const stbtt_fontinfo& font, int glyph) {
  int x0, y0, x1, y1;
  if (!stbtt_GetGlyphBox(&font, glyph, &x0, &y0, &x1, &y1)) return 0;
  return float(x1 - x0);
}

// Fits the glyph of `cell` into its rectangle: the common scales where they fit,
// smaller where the cell is too narrow or too short, and shifted up or down only if
// the font's shape would otherwise leave the cell. Returns the coverage in cell
// coordinates (origin at the cell's top-left corner).
Coverage fit_glyph(const stbtt_fontinfo& font, const GlyphRow& cell, float sx, float sy) {
  int glyph = stbtt_FindGlyphIndex(&font, cell.code);  // present, with ink: checked by the caller
  const int room_w = cell.w - kMarginLead - kMarginTrail;
  const int room_h = cell.h - kMarginLead - kMarginTrail;
  float ink = ink_width(font, glyph);
  const float fill_sx = (float(room_w) - 2 * kEmbolden) / ink;
  // The dash cells are made wide: their dashes stretch to fill most of them, or they
  // would shrink to specks once the text is shown twice as tall.
  if (cell.code == '-' || cell.code == '_') sx = 0.85f * fill_sx;
  sx = std::min(sx, fill_sx);
  Coverage c = rasterise(font, glyph, sx, sy);
  while (c.height > room_h) {
    sy *= float(room_h) / float(c.height) - 0.005f;
    c = rasterise(font, glyph, sx, sy);
  }
  // Horizontally centred in the room; vertically on the shared baseline.
  c.left = kMarginLead + (room_w - c.width) / 2;
  c.top += kBaseline - cell.y_offset;
  c.top = std::clamp(c.top, kMarginLead, kMarginLead + room_h - c.height);
  return c;
}

float box_blur_at(const std::vector<float>& a, int w, int h, int x, int y, int r) {
  float sum = 0;
  for (int dy = -r; dy <= r; ++dy) {
    for (int dx = -r; dx <= r; ++dx) {
      int xx = x + dx, yy = y + dy;
      if (xx >= 0 && yy >= 0 && xx < w && yy < h) sum += a[std::size_t(yy) * w + xx];
    }
  }
  return sum / float((2 * r + 1) * (2 * r + 1));
}

// Composites the white face over its shadow into the cell's rectangle of the atlas.
void draw_cell(const GlyphRow& cell, const Coverage& face, Image* atlas) {
  const int w = cell.w, h = cell.h;
  std::vector<float> shadow(std::size_t(w) * h), blurred(std::size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) shadow[std::size_t(y) * w + x] = face.at(x - kShadowShift, y - kShadowShift);
  for (int pass = 0; pass < 2; ++pass) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        blurred[std::size_t(y) * w + x] = box_blur_at(shadow, w, h, x, y, kShadowBlur / 2);
    shadow.swap(blurred);
  }
  for (int y = 1; y < h - 1; ++y) {  // the cell's outermost ring stays clear for filtering
    for (int x = 1; x < w - 1; ++x) {
      float a_face = face.at(x, y);
      float a_shadow = 0.85f * shadow[std::size_t(y) * w + x] * (1.f - a_face);
      float a = a_face + a_shadow;
      std::uint8_t* px = atlas->at(cell.x + x, cell.y + y);
      // Straight (not premultiplied) alpha: a white face, a near-black shadow.
      std::uint8_t grey = a > 0 ? std::uint8_t(std::lround(255.f * a_face / a + 12.f * a_shadow / a)) : 0;
      px[0] = px[1] = px[2] = grey;
      px[3] = std::uint8_t(std::lround(255.f * std::min(1.f, a)));
      if (px[3] == 0) px[0] = px[1] = px[2] = 0;
    }
  }
}

}  // namespace

Image font_atlas(const std::string& font_path, std::string* error) {
  std::vector<std::uint8_t> bytes;
  if (!read_file(font_path, &bytes) || bytes.empty()) {
    *error = "cannot read font file " + font_path;
    return {};
  }
  stbtt_fontinfo font;
  if (stbtt_GetFontOffsetForIndex(bytes.data(), 0) < 0 ||
      !stbtt_InitFont(&font, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0))) {
    *error = "not a TrueType font: " + font_path;
    return {};
  }
  int h_glyph = stbtt_FindGlyphIndex(&font, 'H'), o_glyph = stbtt_FindGlyphIndex(&font, 'O');
  int x0, y0, x1, y1;
  if (!h_glyph || !o_glyph || !stbtt_GetGlyphBox(&font, h_glyph, &x0, &y0, &x1, &y1)) {
    *error = "font has no Latin capitals: " + font_path;
    return {};
  }
  const float sy = kCapHeight / float(y1 - y0);
  // The common horizontal scale lets a round capital fill a 52-pixel cell.
  const float sx = (52.f - kMarginLead - kMarginTrail - 2 * kEmbolden) / ink_width(font, o_glyph);

  Image atlas(kGlyphTableAtlasWidth, kGlyphTableAtlasHeight, 4);
  for (const GlyphRow& cell : glyph_rows()) {
    if (is_blank_cell(cell.code)) continue;
    int glyph = stbtt_FindGlyphIndex(&font, cell.code);
    if (glyph == 0 || ink_width(font, glyph) <= 0) {
      *error = "font has no glyph for character code " + std::to_string(cell.code) + ": " + font_path;
      return {};
    }
    draw_cell(cell, fit_glyph(font, cell, sx, sy), &atlas);
  }
  return atlas;
}

}  // namespace art
