#include "gfx/vec.h"

#include <cmath>

void set_vec3(Vec3* v, float x, float y, float z) {
  v->x = x;
  v->y = y;
  v->z = z;
}

void copy_vec3(Vec3* destination, const Vec3& source) {
  destination->x = source.x;
  destination->y = source.y;
  destination->z = source.z;
}

void lerp_vec3(const Vec3& a, const Vec3& b, Vec3* out, float t) {
  // Per component, each reading its own a and b before writing, so out may alias.
  out->x = a.x + (b.x - a.x) * t;
  out->y = a.y + (b.y - a.y) * t;
  out->z = a.z + (b.z - a.z) * t;
}

float sin_f(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }

float sqrt_f(float x) { return static_cast<float>(std::sqrt(static_cast<double>(x))); }
