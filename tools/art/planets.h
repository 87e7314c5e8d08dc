// Surface maps of the nine planet images (256 x 256 RGB longitude x latitude maps).
#pragma once
#include "image.h"

namespace art {

constexpr int kPlanetMapSize = 256;

// The surface map for image id 145, 146 or 148..154; an empty image for any other id.
Image planet_surface(int id);

}  // namespace art
