// Longitude x latitude maps: longitude runs once around across the width, the +y pole
// is the top row and the -y pole the bottom row. Each texel is coloured from its unit
// direction on the sphere, so the map wraps seamlessly in longitude and shows no
// pinching at the poles once it is wrapped back onto a sphere.
#pragma once
#include <cmath>

#include "color.h"
#include "image.h"
#include "noise.h"

namespace art {

constexpr float kPi = 3.14159265358979f;

struct SpherePoint {
  Vec3f dir;  // unit vector: (cos lat cos lon, sin lat, cos lat sin lon)
  float lat;  // -pi/2 .. pi/2, positive towards +y
  float lon;  // 0 .. 2 pi
  int x, y;   // the texel
};

inline SpherePoint sphere_point(int x, int y, int width, int height) {
  SpherePoint p;
  p.x = x;
  p.y = y;
  p.lon = 2.f * kPi * (float(x) + 0.5f) / float(width);
  p.lat = kPi * 0.5f - kPi * (float(y) + 0.5f) / float(height);
  float c = std::cos(p.lat);
  p.dir = {c * std::cos(p.lon), std::sin(p.lat), c * std::sin(p.lon)};
  return p;
}

// Fills a width x height RGB map with colour(SpherePoint) for every texel.
template <class ColourFn>
Image sphere_map(int width, int height, ColourFn&& colour) {
  Image image(width, height, 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) store_rgb(image.at(x, y), colour(sphere_point(x, y, width, height)));
  }
  return image;
}

// Signed difference of two longitudes, wrapped into -pi..pi.
inline float lon_delta(float a, float b) {
  float d = std::fmod(a - b, 2.f * kPi);
  if (d > kPi) d -= 2.f * kPi;
  if (d < -kPi) d += 2.f * kPi;
  return d;
}

}  // namespace art
