// Where the sun's layer can be nonzero: the box, in fractions of the target (0 … 1,
// bottom-up like GL's window coordinates), that holds the sun's projected disc grown
// by the bloom's reach. Outside it the layer's passes write black and the glow
// overlays add zero, so they only need to run inside it.
#pragma once
#include <cstdint>

struct LayerBox {
  double x0, y0, x1, y1;  // fractions of the target; the whole target is 0, 0, 1, 1
};

inline constexpr LayerBox kWholeLayer{0.0, 0.0, 1.0, 1.0};

// How far the bloom reads from a texel (its farthest tap, as a fraction of the
// target), and the texels added for linear filtering and for rounding to pixels.
inline constexpr double kBloomReach = 0.016;
inline constexpr double kFilterTexels = 2.0;

// Boxes, as fractions of a target, outside which it is black.
struct BrightBoxes {
  static constexpr int32_t kCapacity = 16;
  LayerBox boxes[kCapacity] = {kWholeLayer};
  int32_t count = 1;

  void clear() { count = 0; }
  // Adds `box`; beyond the capacity, the whole target stands for all of them.
  void add(const LayerBox& box);
};

// The screen-space bounds of a sphere of `radius` about the modelview origin, under
// the given column-major modelview and perspective projection matrices, as fractions
// of the viewport. The whole viewport when the sphere reaches behind the eye or the
// projection is not a perspective one.
LayerBox projectedSphereBox(const double modelview[16], const double projection[16], double radius);

// `box` grown by `reach` (a fraction) on every side and by `texels` texels of a
// target of `width` x `height`, clipped to the target.
LayerBox grownBox(const LayerBox& box, double reach, double texels, int width, int height);

// A scissor rectangle, in pixels of a viewport of `width` x `height`, covering `box`
// and `pixels` more on every side (clipped to the viewport).
struct PixelRect {
  int x, y, width, height;
};
PixelRect pixelRect(const LayerBox& box, int width, int height, int pixels);

// The smallest rectangle holding both (an empty one adds nothing).
PixelRect boundingRect(const PixelRect& a, const PixelRect& b);

// Confines drawing (and clears) to `rect`; endScissor lifts it again.
void beginScissor(const PixelRect& rect);
void endScissor();

// The same box as seen through the glow overlay, whose quad stretches the layer over
// the window and `margin` units beyond each edge of a `windowWidth` x `windowHeight`
// projection: fractions of the viewport the overlay is drawn into.
LayerBox overlayBox(const LayerBox& box, double windowWidth, double windowHeight, double margin);
