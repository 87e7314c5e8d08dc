// The sun layer's inputs: two tiling grey cloud masks and the fire colour ramp.
#pragma once
#include "image.h"

namespace art {

constexpr int kMaskSize = 512;

// A 512 x 512 RGBA mask (R = G = B, alpha 255) that tiles seamlessly: mostly pure black
// and white with soft edges, `white_share` (0..1) of it white. `seed` picks the pattern.
Image cloud_mask(float white_share, int seed);

// Share of the mask's texels that are at least half white.
float white_share(const Image& mask);

// The 256 x 20 RGB fire ramp: black, dark red, red, orange, yellow, white, left to
// right, every row alike.
Image fire_ramp();

}  // namespace art
