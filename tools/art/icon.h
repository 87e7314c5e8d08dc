// The program's icon: the sun as a glowing disc on a transparent square, drawn from
// the same surface map the demo's sun wears.
#pragma once
#include "image.h"

namespace art {

// A `size` x `size` RGBA picture of the globe of `sun_map` (a longitude x latitude
// RGB map): brighter at the centre, fading at the rim into a soft orange halo that
// reaches the edge of the square, whose corners stay fully transparent.
Image sun_icon(const Image& sun_map, int size);

}  // namespace art
