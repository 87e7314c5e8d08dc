#include "sun_masks.h"

#include <algorithm>
#include <vector>

#include "color.h"
#include "noise.h"

namespace art {
namespace {

// The field value below which `1 - share` of the samples lie, so thresholding there
// makes exactly `share` of the mask white.
float quantile_threshold(std::vector<float> field, float share) {
  auto k = std::size_t(float(field.size()) * (1.f - share));
  k = std::min(k, field.size() - 1);
  std::nth_element(field.begin(), field.begin() + std::ptrdiff_t(k), field.end());
  return field[k];
}

}  // namespace

Image cloud_mask(float share, int seed) {
  std::vector<float> field(std::size_t(kMaskSize) * kMaskSize);
  for (int y = 0; y < kMaskSize; ++y) {
    for (int x = 0; x < kMaskSize; ++x) {
      float u = (float(x) + 0.5f) / kMaskSize, v = (float(y) + 0.5f) / kMaskSize;
      field[std::size_t(y) * kMaskSize + x] = tiled_fbm2(u, v, 4, 6, seed, 0.55f);
    }
  }
  const float threshold = quantile_threshold(field, share);
  // A narrow soft band around the threshold: the edges blur over a few texels only.
  const float softness = 0.035f;
  Image mask(kMaskSize, kMaskSize, 4);
  for (std::size_t i = 0; i < field.size(); ++i) {
    std::uint8_t v = to_byte(smoothstep(threshold - softness, threshold + softness, field[i]));
    std::uint8_t* px = &mask.pixels[i * 4];
    px[0] = px[1] = px[2] = v;
    px[3] = 255;
  }
  return mask;
}

float white_share(const Image& mask) {
  std::size_t white = 0, count = std::size_t(mask.width) * mask.height;
  for (std::size_t i = 0; i < count; ++i) white += mask.pixels[i * std::size_t(mask.channels)] >= 128;
  return count ? float(white) / float(count) : 0.f;
}

Image fire_ramp() {
  const Gradient ramp{{0.f, hex(0x000000)},  {0.2f, hex(0x5c0600)}, {0.4f, hex(0xc41400)},
                      {0.6f, hex(0xff6a00)}, {0.8f, hex(0xffd21e)}, {1.f, hex(0xffffff)}};
  Image image(256, 20, 3);
  for (int x = 0; x < 256; ++x) {
    Rgb c = ramp(float(x) / 255.f);
    for (int y = 0; y < 20; ++y) store_rgb(image.at(x, y), c);
  }
  return image;
}

}  // namespace art
