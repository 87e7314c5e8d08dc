/*
 * Builds a seeded set of craters, then sums each crater's floor, rim and ejecta profile at a
 * direction. The same seed and arguments always give the same set.
 */
#include "craters.h"

#include <cmath>

#include "color.h"

namespace art {

std::vector<Crater> make_craters(std::uint64_t seed, int count, float min_radius, float max_radius) {
  Random random(seed);
  std::vector<Crater> craters;
  craters.reserve(std::size_t(count));
  for (int i = 0; i < count; ++i) {
    Crater c;
    c.centre = random.on_sphere();
    float u = random.uniform();
    // Raising u to the fourth power favours small craters: u = 0.5 lands at 1/16 of the way from
    // min_radius to max_radius.
    c.radius = min_radius + (max_radius - min_radius) * u * u * u * u;
    // The ejecta reach 1.6 radii, so that is where the reject test must look.
    c.cos_radius = std::cos(std::min(3.f, c.radius * 1.6f));
    c.strength = random.uniform(0.5f, 1.f);
    craters.push_back(c);
  }
  return craters;
}

float crater_relief(const std::vector<Crater>& craters, Vec3f dir) {
  float relief = 0;
  for (const Crater& c : craters) {
    float cosine = dot(dir, c.centre);
    if (cosine < c.cos_radius) continue;
    // The min guards acos against rounding that pushes the dot product slightly above 1.
    float r = std::acos(std::min(1.f, cosine)) / c.radius;  // 0 at the centre, 1 on the rim
    float floor = -0.22f * (1.f - smoothstep(0.75f, 0.95f, r));
    float rim = 0.28f * std::exp(-((r - 0.97f) * (r - 0.97f)) / 0.006f);
    float ejecta = 0.06f * (1.f - smoothstep(1.f, 1.6f, r)) * float(r > 1.f);
    relief += c.strength * (floor + rim + ejecta);
  }
  return relief;
}

}  // namespace art
