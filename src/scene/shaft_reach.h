// Which texels of the light shafts' blur can be anything but black. The blur averages
// taps of the silhouette along the line from each texel to the light, at `lowest` to
// `highest` of the way from the light; the silhouette is black outside a few bright
// boxes (the sun with its glow, the planets), so only texels whose taps reach one of
// them need drawing. Pure arithmetic, no GL.
#pragma once
#include <cstdint>

#include "gfx/vec.h"
#include "scene/sun_bounds.h"

// A rectangle of texels, [x0, x1) x [y0, y1), from the bottom left.
struct PixelCorners {
  int32_t x0, y0, x1, y1;
};

inline bool empty(const PixelCorners& r) { return r.x0 >= r.x1 || r.y0 >= r.y1; }

// The texels of a width x height target whose taps reach `bright` (fractions of the
// target), a texel beyond for the taps' linear filter; clipped to the target.
PixelCorners tapReach(const LayerBox& bright, Vec2 light, float lowest, float highest, int32_t width,
                      int32_t height);

// The reach of every bright box and of its copies one target over in each direction,
// which taps beyond the target's edge see through its wrapping. Empty rectangles are
// left out.
struct BlurReach {
  PixelCorners rects[BrightBoxes::kCapacity * 9];
  int32_t count;
  int64_t texels;  // in all rectangles together (overlaps counted twice)
};
BlurReach blurReach(const BrightBoxes& bright, Vec2 light, float lowest, float highest, int32_t width,
                    int32_t height);
