// The sun's own surface: a 640 x 640 RGB longitude x latitude map of fiery turbulence.
#pragma once
#include "image.h"

namespace art {

constexpr int kSunMapSize = 640;

Image sun_surface();

}  // namespace art
