#include "icon.h"

#include <algorithm>
#include <cmath>

#include "color.h"
#include "sphere_map.h"

namespace art {
namespace {

constexpr int kSubsamples = 4;       // per axis: smooth rim and texture at 48 px
constexpr float kDiscRadius = 0.8f;  // of the half-width; the rest is halo
constexpr float kTurn = 1.3f;        // which side of the sun faces the viewer
const Rgb kHalo = hex(0xff8a1c);

Rgb map_texel(const Image& map, float lon, float lat) {
  int x = int(lon / (2.f * kPi) * float(map.width));
  x = ((x % map.width) + map.width) % map.width;
  int y = std::clamp(int((0.5f - lat / kPi) * float(map.height)), 0, map.height - 1);
  const std::uint8_t* p = map.at(x, y);
  return {float(p[0]) / 255.f, float(p[1]) / 255.f, float(p[2]) / 255.f};
}

// Colour (premultiplied) and coverage of one sample at (u, v) in -1..1.
void shade(const Image& map, float u, float v, Rgb* colour, float* alpha) {
  float r = std::sqrt(u * u + v * v);
  if (r < kDiscRadius) {
    float nu = u / kDiscRadius, nv = v / kDiscRadius;
    float nz = std::sqrt(std::max(0.f, 1.f - nu * nu - nv * nv));
    Rgb texel = map_texel(map, std::atan2(nz, nu) + kTurn, std::asin(std::clamp(nv, -1.f, 1.f)));
    float limb = 0.55f + 0.45f * std::pow(nz, 0.6f);  // hot centre, darker rim
    *colour = texel * (1.2f * limb);
    *alpha = 1.f;
    return;
  }
  // The halo falls off from the rim and is gone at the square's inscribed circle.
  float t = clamp01((r - kDiscRadius) / (1.f - kDiscRadius));
  *alpha = 0.7f * (1.f - t) * (1.f - t);
  *colour = kHalo * *alpha;
}

}  // namespace

Image sun_icon(const Image& sun_map, int size) {
  Image icon(size, size, 4);
  const float step = 1.f / float(kSubsamples);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      Rgb sum;
      float coverage = 0;
      for (int j = 0; j < kSubsamples; ++j) {
        for (int i = 0; i < kSubsamples; ++i) {
          float u = (float(x) + (float(i) + 0.5f) * step) / float(size) * 2.f - 1.f;
          float v = 1.f - (float(y) + (float(j) + 0.5f) * step) / float(size) * 2.f;
          Rgb colour;
          float alpha = 0;
          shade(sun_map, u, v, &colour, &alpha);
          sum = sum + colour;
          coverage += alpha;
        }
      }
      const float n = float(kSubsamples * kSubsamples);
      std::uint8_t* px = icon.at(x, y);
      float a = coverage / n;
      // Stored straight (not premultiplied), as PNG wants.
      store_rgb(px, a > 0 ? sum * (1.f / (n * a)) : Rgb{});
      px[3] = to_byte(a);
    }
  }
  return icon;
}

}  // namespace art
