/*
 * Builds a sphere mesh by walking the icosahedron's 20 faces and splitting each one recursively.
 * Each level cuts a triangle into four, with new corners at edge midpoints pushed back onto the
 * unit sphere. At depth 0 a triangle is appended as three unshared vertices: the unit corner is
 * the normal, the corner times radius is the position, and the index counts on from the positions
 * buffer. Texture coordinates come from sphereTexCoord, then correctSeam adjusts them for the
 * whole triangle.
 */
#include "scene/sphere_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kX = 0.5257311f;
constexpr float kZ = 0.8506508f;

constexpr Vec3 kIcosahedron[12] = {
    {-kX, 0, kZ}, {kX, 0, kZ},   {-kX, 0, -kZ}, {kX, 0, -kZ}, {0, kZ, kX},  {0, kZ, -kX},
    {0, -kZ, kX}, {0, -kZ, -kX}, {kZ, kX, 0},   {-kZ, kX, 0}, {kZ, -kX, 0}, {-kZ, -kX, 0},
};

constexpr int kFaces[20][3] = {
    {0, 4, 1}, {0, 9, 4},  {9, 5, 4},  {4, 5, 8},  {4, 8, 1},  {8, 10, 1}, {8, 3, 10},
    {5, 3, 8}, {5, 2, 3},  {2, 7, 3},  {7, 10, 3}, {7, 6, 10}, {7, 11, 6}, {11, 0, 6},
    {0, 1, 6}, {6, 1, 10}, {9, 0, 11}, {9, 11, 2}, {9, 2, 5},  {7, 2, 11},
};

constexpr double kPi = 3.14159265358979323846;

// Normalising the sum places the new vertex on the unit sphere rather than on the chord between a
// and b.
Vec3 midpoint(const Vec3& a, const Vec3& b) {
  Vec3 m{a.x + b.x, a.y + b.y, a.z + b.z};
  normaliseVec3(&m);
  return m;
}

Vec3 scaled(const Vec3& v, float k) { return Vec3{v.x * k, v.y * k, v.z * k}; }

void emitTriangle(const SphereArrays& out, float radius, const Vec3& a, const Vec3& b, const Vec3& c) {
  // Read before any append, so the three indices are n, n + 1 and n + 2. The four arrays must stay
  // equal in length.
  const int32_t n = out.positions->count;
  const Vec3 corners[3] = {a, b, c};
  Vec2 st[3];
  for (int i = 0; i < 3; ++i) {
    append_vec3(out.normals, corners[i]);
    append_vec3(out.positions, scaled(corners[i], radius));
    append_index(out.indices, n + i);
    st[i] = sphereTexCoord(corners[i]);
  }
  // Runs only once all three corners have coordinates, since the seam check looks at the triangle
  // as a whole.
  correctSeam(corners, st);
  for (const Vec2& uv : st) append_vec2(out.texCoords, uv);
}

void subdivide(const SphereArrays& out, float radius, Vec3 a, Vec3 b, Vec3 c, int depth) {
  if (depth == 0) {
    emitTriangle(out, radius, a, b, c);
    return;
  }
  const Vec3 ab = midpoint(a, b);
  const Vec3 bc = midpoint(b, c);
  const Vec3 ca = midpoint(c, a);
  // Each child keeps its parent's winding: three corner triangles, then the centre one.
  subdivide(out, radius, a, ab, ca, depth - 1);
  subdivide(out, radius, b, bc, ab, depth - 1);
  subdivide(out, radius, c, ca, bc, depth - 1);
  subdivide(out, radius, ab, bc, ca, depth - 1);
}

}  // namespace

void normaliseVec3(Vec3* v) {
  const float length =
      static_cast<float>(std::sqrt(static_cast<double>(v->x) * v->x + static_cast<double>(v->y) * v->y +
                                   static_cast<double>(v->z) * v->z));
  if (std::fabs(length) < 1e-6f) return;
  v->x /= length;
  v->y /= length;
  v->z /= length;
}

Vec2 sphereTexCoord(const Vec3& unit) {
  // The polar angle from +z. acos of the clamped z is the same angle as the
  // arctangent form but stays finite for a z rounded a hair past +-1.
  const float phi = static_cast<float>(std::acos(std::clamp(static_cast<double>(unit.z), -1.0, 1.0)));
  const double sinPhi = std::sin(static_cast<double>(phi));
  float s = 0.0f;
  // Near a pole sinPhi is almost zero, so s stays 0. For example, (0, 1, 0) gives phi = pi/2, q =
  // 0 and theta = pi/2, so s = 0.25 and t = 0.5.
  if (std::fabs(sinPhi) >= 0.001) {
    const double q = std::clamp(unit.x / sinPhi, -1.0, 1.0);
    double theta = std::acos(q);
    // For y < 0 the angle runs on past pi. For example, (0, -1, 0) gives 3pi/2, so s = 0.75.
    if (unit.y < 0.0f) theta = 2.0 * kPi - theta;
    s = static_cast<float>(theta / (2.0 * kPi));
  }
  const float t = static_cast<float>(1.0 - phi / kPi);
  return Vec2{s, t};
}

void correctSeam(const Vec3 corners[3], Vec2 texCoords[3]) {
  bool allPositiveX = true;
  bool allBelow = true;
  bool allAbove = true;
  for (int i = 0; i < 3; ++i) {
    allPositiveX = allPositiveX && corners[i].x > 0.0f;
    allBelow = allBelow && corners[i].y < 0.0f;
    allAbove = allAbove && corners[i].y > 0.0f;
  }
  // Example: a triangle with x > 0 and corners at y = -0.1, 0.2 and 0.3 has s near 0.98, 0.03 and
  // 0.05. The last two become about 1.03 and 1.05.
  if (!allPositiveX || allBelow || allAbove) return;
  for (int i = 0; i < 3; ++i) {
    if (corners[i].y >= 0.0f) texCoords[i].u += 1.0f;
  }
}

void buildSphere(const SphereArrays& out, float radius, int depth) {
  for (const auto& face : kFaces) {
    subdivide(out, radius, kIcosahedron[face[0]], kIcosahedron[face[1]], kIcosahedron[face[2]], depth);
  }
}
