#include "contact_sheet.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "color.h"
#include "glyph_table.h"
#include "sky.h"
#include "sphere_map.h"

namespace art {
namespace {

constexpr int kSheetWidth = 1800;
constexpr int kSheetHeight = 1740;
const Rgb kBackground = hex(0x16181d);

// Bilinear sample of channel-interleaved `src` at pixel coordinates (x, y), with the
// x coordinate wrapping if `wrap_x`, clamped otherwise.
void sample(const Image& src, float x, float y, bool wrap_x, float out[4]) {
  x -= 0.5f;
  y -= 0.5f;
  int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  float tx = x - float(x0), ty = y - float(y0);
  auto fetch = [&](int xi, int yi, int c) {
    xi = wrap_x ? ((xi % src.width) + src.width) % src.width : std::clamp(xi, 0, src.width - 1);
    yi = std::clamp(yi, 0, src.height - 1);
    return float(src.at(xi, yi)[c]);
  };
  for (int c = 0; c < 4; ++c) {
    int cc = std::min(c, src.channels - 1);
    if (c == 3 && src.channels < 4) {
      out[3] = 255.f;
      continue;
    }
    float top = mixf(fetch(x0, y0, cc), fetch(x0 + 1, y0, cc), tx);
    float bottom = mixf(fetch(x0, y0 + 1, cc), fetch(x0 + 1, y0 + 1, cc), tx);
    out[c] = mixf(top, bottom, ty);
  }
}

void blend_pixel(Image* dst, int x, int y, const float rgba[4]) {
  if (x < 0 || y < 0 || x >= dst->width || y >= dst->height) return;
  std::uint8_t* px = dst->at(x, y);
  float a = rgba[3] / 255.f;
  for (int c = 0; c < 3; ++c) px[c] = to_byte(mixf(float(px[c]), rgba[c], a) / 255.f);
}

// Draws `src` into the w x h box at (x, y), averaging every source texel under each
// sheet pixel so that shrunken star fields keep their stars.
void blit(Image* dst, const Image& src, int x, int y, int w, int h) {
  float fx = float(src.width) / float(w), fy = float(src.height) / float(h);
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      int sx0 = int(float(i) * fx), sx1 = std::max(sx0 + 1, int(float(i + 1) * fx));
      int sy0 = int(float(j) * fy), sy1 = std::max(sy0 + 1, int(float(j + 1) * fy));
      float sum[4] = {0, 0, 0, 0};
      for (int sy = sy0; sy < sy1; ++sy) {
        for (int sx = sx0; sx < sx1; ++sx) {
          const std::uint8_t* p = src.at(std::min(sx, src.width - 1), std::min(sy, src.height - 1));
          for (int c = 0; c < 4; ++c) sum[c] += c < src.channels ? float(p[c]) : 255.f;
        }
      }
      float n = float((sx1 - sx0) * (sy1 - sy0));
      float rgba[4] = {sum[0] / n, sum[1] / n, sum[2] / n, sum[3] / n};
      if (src.channels < 3) rgba[1] = rgba[2] = rgba[0];
      blend_pixel(dst, x + i, y + j, rgba);
    }
  }
}

void fill(Image* dst, int x, int y, int w, int h, Rgb colour) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) store_rgb(dst->at(i, j), colour);
}

void checker(Image* dst, int x, int y, int w, int h) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      store_rgb(dst->at(x + i, y + j), ((i / 16 + j / 16) % 2) ? hex(0x3a3d45) : hex(0x2c2f36));
}

// A globe of `map` lit from the upper left, `size` pixels across, turned by `turn`.
void globe(Image* dst, const Image& map, int x, int y, int size, float turn) {
  const Vec3f light = normalize({-0.55f, 0.45f, 0.7f});
  for (int j = 0; j < size; ++j) {
    for (int i = 0; i < size; ++i) {
      float u = (float(i) + 0.5f) / float(size) * 2.f - 1.f, v = 1.f - (float(j) + 0.5f) / float(size) * 2.f;
      float r2 = u * u + v * v;
      if (r2 >= 1.f) continue;
      Vec3f n{u, v, std::sqrt(1.f - r2)};
      float lat = std::asin(n.y);
      float lon = std::atan2(n.z, n.x) + turn;
      float texel[4];
      sample(map, lon / (2.f * kPi) * float(map.width), (0.5f - lat / kPi) * float(map.height), true, texel);
      float shade = 0.12f + 0.95f * std::max(0.f, dot(n, light));
      float edge = clamp01((1.f - std::sqrt(r2)) * float(size) * 0.5f);  // anti-aliased rim
      float rgba[4] = {texel[0] * shade, texel[1] * shade, texel[2] * shade, 255.f * edge};
      blend_pixel(dst, x + i, y + j, rgba);
    }
  }
}

// The whole sky as one longitude x latitude panorama, read back from the six faces
// through the skybox's own placement: a seam or a misplaced face would show here.
void sky_panorama(Image* dst, const Image* faces[kSkyFaceCount], int x, int y, int w, int h) {
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      SpherePoint p = sphere_point(i, j, w, h);
      int face;
      float s, t, texel[4];
      sky_face_coords(p.dir, &face, &s, &t);
      sample(*faces[face], s * kSkyFaceSize, t * kSkyFaceSize, false, texel);
      blend_pixel(dst, x + i, y + j, texel);
    }
  }
}

const GlyphRow* cell_for(unsigned char code) {
  for (const GlyphRow& cell : glyph_rows())
    if (cell.code == code) return &cell;
  return nullptr;
}

// Lays `text` out as the demo does: each cell at the pen, hanging below the line top by
// its y offset, the pen moving by the advance. Heights are scaled by `stretch` times
// the widths' scale (2 shows the text as the demo shows it).
int text(Image* dst, const Image& atlas, std::string_view line, int x, int y, float scale, float stretch) {
  float pen = float(x);
  for (unsigned char ch : line) {
    const GlyphRow* cell = cell_for(ch);
    if (!cell) continue;
    int w = std::max(1, int(std::lround(float(cell->w) * scale)));
    int h = std::max(1, int(std::lround(float(cell->h) * scale * stretch)));
    int top = y + int(std::lround(float(cell->y_offset) * scale * stretch));
    for (int j = 0; j < h; ++j) {
      for (int i = 0; i < w; ++i) {
        float texel[4];
        sample(atlas, float(cell->x) + (float(i) + 0.5f) / scale,
               float(cell->y) + (float(j) + 0.5f) / (scale * stretch), false, texel);
        blend_pixel(dst, int(pen) + i, top + j, texel);
      }
    }
    pen += float(cell->advance) * scale;
  }
  return int(pen);
}

}  // namespace

Image contact_sheet(const std::map<std::string, Image>& assets) {
  auto get = [&](const char* name) -> const Image& { return assets.at(name); };
  const Image& atlas = get("PNG_200");
  Image sheet(kSheetWidth, kSheetHeight, 3);
  fill(&sheet, 0, 0, kSheetWidth, kSheetHeight, kBackground);
  auto caption = [&](std::string_view s, int x, int y) { text(&sheet, atlas, s, x, y, 0.22f, 1.f); };

  // Bodies: globes above, flat maps below; the sun last.
  const char* bodies[] = {"JPG_149", "JPG_145", "JPG_148", "JPG_150", "JPG_151",
                          "JPG_152", "JPG_154", "JPG_153", "JPG_146", "JPG_147"};
  caption("Planets and sun: globes and maps", 20, 8);
  for (int k = 0; k < 10; ++k) {
    int x = 20 + k * 176;
    globe(&sheet, get(bodies[k]), x, 44, 164, 0.6f * float(k));
    blit(&sheet, get(bodies[k]), x, 216, 164, 164);
    caption(bodies[k] + 4, x + 60, 384);
  }

  caption("Sky: panorama through the cube, and faces 160 to 165", 20, 420);
  const Image* faces[kSkyFaceCount];
  for (int i = 0; i < kSkyFaceCount; ++i) faces[i] = &get(("JPG_" + std::to_string(160 + i)).c_str());
  sky_panorama(&sheet, faces, 20, 456, 1200, 600);
  for (int i = 0; i < kSkyFaceCount; ++i)
    blit(&sheet, *faces[i], 1240 + (i % 2) * 206, 456 + (i / 2) * 204, 196, 196);

  caption("Sun masks 171, 172 tiled 2 x 2; fire ramp 190", 20, 1080);
  for (int m = 0; m < 2; ++m) {
    const Image& mask = get(m == 0 ? "PNG_171" : "PNG_172");
    for (int t = 0; t < 4; ++t)
      blit(&sheet, mask, 20 + m * 300 + (t % 2) * 140, 1116 + (t / 2) * 140, 140, 140);
  }
  blit(&sheet, get("PNG_190"), 20, 1410, 580, 48);

  caption("Font atlas 200", 640, 1080);
  checker(&sheet, 640, 1116, 768, 384);
  blit(&sheet, atlas, 640, 1116, 768, 384);
  caption("Laid out as shown:", 20, 1480);
  text(&sheet, atlas, "KELVARON 0123456789 (+-*/=?!)", 20, 1510, 0.42f, 2.f);
  text(&sheet, atlas, "The quick brown fox jumps over the lazy dog. \xa3", 20, 1610, 0.42f, 2.f);
  return sheet;
}

}  // namespace art
