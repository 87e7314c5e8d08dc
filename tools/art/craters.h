// Impact craters for the rocky bodies: a fixed, seeded set of circles on the sphere,
// each with a darker floor, a bright rim and faint ejecta around it.
#pragma once
#include <cstdint>
#include <vector>

#include "noise.h"

namespace art {

struct Crater {
  Vec3f centre;      // unit vector
  float cos_radius;  // cosine of the angular radius, for a cheap reject test
  float radius;      // angular radius in radians
  float strength;    // 0..1, how deep and bright the crater reads
};

// `count` craters with angular radii between min_radius and max_radius, many more
// small ones than large ones.
std::vector<Crater> make_craters(std::uint64_t seed, int count, float min_radius, float max_radius);

// Brightness offset at `dir` from every crater covering it: negative on floors,
// positive on rims, summed over overlapping craters.
float crater_relief(const std::vector<Crater>& craters, Vec3f dir);

}  // namespace art
