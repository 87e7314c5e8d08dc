// The blur's reach: every texel whose taps can read a bright texel of the silhouette
// (through the target's wrapping too) must lie in one of the rectangles, checked by
// brute force over a small target; and the bright boxes' fallback to the whole target.
#include <gtest/gtest.h>

#include <cmath>

#include "scene/shaft_reach.h"

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

bool inside(const PixelCorners& r, int x, int y) { return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1; }

bool covered(const BlurReach& reach, int x, int y) {
  for (int i = 0; i < reach.count; ++i) {
    if (inside(reach.rects[i], x, y)) return true;
  }
  return false;
}

// Whether a linear tap at p (wrapping) reads a texel of `box`: some texel centre within
// a texel of p, on either axis, lies in the box.
bool readsBox(double px, double py, const LayerBox& box) {
  const double wx = px - std::floor(px), wy = py - std::floor(py);
  const double gx = 1.0 / kWidth, gy = 1.0 / kHeight;
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      const double x = wx + dx, y = wy + dy;
      if (x > box.x0 - gx && x < box.x1 + gx && y > box.y0 - gy && y < box.y1 + gy) return true;
    }
  }
  return false;
}

struct Case {
  const char* what;
  LayerBox box;
  Vec2 light;
};

TEST(ShaftReach, HoldsEveryTexelWhoseTapsReadABrightBox) {
  const float lowest = 0.89f, highest = 1.12f;
  const Case cases[] = {
      {"the sun about the light", {0.4, 0.35, 0.6, 0.65}, {0.5f, 0.5f}},
      {"a planet beside the light", {0.7, 0.45, 0.76, 0.53}, {0.5f, 0.52f}},
      {"a planet on the left edge", {0.0, 0.2, 0.05, 0.3}, {0.5f, 0.5f}},
      {"a planet in the top right corner", {0.95, 0.9, 1.0, 1.0}, {0.3f, 0.6f}},
      {"the light at the window's corner", {0.1, 0.1, 0.3, 0.2}, {0.0f, 0.0f}},
      {"the light inside a wide box", {0.0, 0.4, 1.0, 0.6}, {0.2f, 0.5f}},
  };
  for (const Case& c : cases) {
    BrightBoxes boxes;
    boxes.clear();
    boxes.add(c.box);
    const BlurReach reach = blurReach(boxes, c.light, lowest, highest, kWidth, kHeight);
    int bright = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const double qx = (x + 0.5) / kWidth, qy = (y + 0.5) / kHeight;
        bool reads = false;
        for (int k = 0; k <= 400 && !reads; ++k) {
          const double s = lowest + (highest - lowest) * k / 400.0;
          reads = readsBox(c.light.u + s * (qx - c.light.u), c.light.v + s * (qy - c.light.v), c.box);
        }
        if (!reads) continue;
        ++bright;
        EXPECT_TRUE(covered(reach, x, y)) << c.what << ": texel " << x << ", " << y << " left out";
      }
    }
    EXPECT_GT(bright, 0) << c.what;
    // Not the whole target: the reach is worth drawing only if it is small.
    EXPECT_LT(reach.texels, kWidth * kHeight) << c.what;
  }
}

TEST(ShaftReach, ABoxPastTheCapacityMakesTheWholeTargetBright) {
  BrightBoxes boxes;
  boxes.clear();
  for (int i = 0; i < BrightBoxes::kCapacity; ++i) boxes.add(LayerBox{0.1, 0.1, 0.2, 0.2});
  EXPECT_EQ(boxes.count, BrightBoxes::kCapacity);
  boxes.add(LayerBox{0.3, 0.3, 0.4, 0.4});
  ASSERT_EQ(boxes.count, 1);
  EXPECT_EQ(boxes.boxes[0].x0, 0.0);
  EXPECT_EQ(boxes.boxes[0].x1, 1.0);
  boxes.add(LayerBox{0.5, 0.5, 0.6, 0.6});  // the whole target already holds it
  EXPECT_EQ(boxes.count, 1);
}

}  // namespace
