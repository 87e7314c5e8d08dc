#include "scene/shaft_reach.h"

#include <algorithm>

namespace {

// The lowest and highest q with l + s (q - l) in [a, b] for some s in [s0, s1]: the
// extremes lie at the interval's ends and the two extreme taps.
void axisReach(double l, double a, double b, double s0, double s1, double* lo, double* hi) {
  const double q[4] = {l + (a - l) / s0, l + (b - l) / s0, l + (a - l) / s1, l + (b - l) / s1};
  *lo = *std::min_element(q, q + 4);
  *hi = *std::max_element(q, q + 4);
}

}  // namespace

PixelCorners tapReach(const LayerBox& bright, Vec2 light, float lowest, float highest, int32_t width,
                      int32_t height) {
  LayerBox reach{};
  axisReach(static_cast<double>(light.u), bright.x0, bright.x1, lowest, highest, &reach.x0, &reach.x1);
  axisReach(static_cast<double>(light.v), bright.y0, bright.y1, lowest, highest, &reach.y0, &reach.y1);
  const PixelRect r = pixelRect(reach, width, height, 1);
  return PixelCorners{r.x, r.y, r.x + r.width, r.y + r.height};
}

BlurReach blurReach(const BrightBoxes& bright, Vec2 light, float lowest, float highest, int32_t width,
                    int32_t height) {
  BlurReach reach{};
  for (int32_t i = 0; i < bright.count; ++i) {
    const LayerBox& b = bright.boxes[i];
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        const LayerBox copy{b.x0 + dx, b.y0 + dy, b.x1 + dx, b.y1 + dy};
        const PixelCorners r = tapReach(copy, light, lowest, highest, width, height);
        if (empty(r)) continue;
        reach.rects[reach.count++] = r;
        reach.texels += static_cast<int64_t>(r.x1 - r.x0) * (r.y1 - r.y0);
      }
    }
  }
  return reach;
}
