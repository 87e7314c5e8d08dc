// The tessellated sphere's CPU side: counts, order, radius, texture coordinates and
// the seam correction.
#include "scene/sphere_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "scene/tes_sphere.h"
#include "scene/welded_vertices.h"

namespace {

// Builds the mesh on construction and frees its four buffers on destruction, so a failing ASSERT
// that leaves a test early still releases them.
struct BuiltSphere {
  tesSphere mesh{};
  BuiltSphere(float radius, int depth) { mesh.build(radius, depth); }
  ~BuiltSphere() {
    free_vec3_buffer(&mesh.positions);
    free_vec3_buffer(&mesh.normals);
    free_vec2_buffer(&mesh.texCoords);
    free_index_buffer(&mesh.indices);
  }
};

float length(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// 20 × 4^3 = 1280 triangles, giving 3840 corners. Every corner is its own vertex, so index i is
// simply i.
TEST(SphereGeometry, DepthThreeHas1280TrianglesInLockstepWithIndicesInOrder) {
  BuiltSphere sphere(0.5f, 3);
  const tesSphere& m = sphere.mesh;
  EXPECT_EQ(m.positions.count, 3840);
  EXPECT_EQ(m.normals.count, 3840);
  EXPECT_EQ(m.texCoords.count, 3840);
  ASSERT_EQ(m.indices.count, 3840);
  for (int i = 0; i < 3840; ++i) ASSERT_EQ(m.indices.items[i], i);
  for (int i = 0; i < 3840; ++i) {
    const Vec3& n = m.normals.items[i];
    const Vec3& p = m.positions.items[i];
    ASSERT_NEAR(length(n), 1.0f, 1e-5f) << i;
    // Each position is its unit normal times the radius of 0.5, so every corner lies on the sphere
    // along its own normal.
    ASSERT_NEAR(p.x, n.x * 0.5f, 1e-6f);
    ASSERT_NEAR(p.y, n.y * 0.5f, 1e-6f);
    ASSERT_NEAR(p.z, n.z * 0.5f, 1e-6f);
  }
}

// Depth 0 means no subdivision: the icosahedron's 20 faces give 60 corners.
TEST(SphereGeometry, DepthZeroIsTheIcosahedronScaledByTheRadius) {
  BuiltSphere sphere(2.0f, 0);
  const tesSphere& m = sphere.mesh;
  ASSERT_EQ(m.positions.count, 60);
  // First face (0, 4, 1): (-X, 0, Z), (0, Z, X), (X, 0, Z).
  const float x = 0.5257311f * 2.0f;
  // 0.5257311² + 0.8506508² ≈ 0.2764 + 0.7236 = 1, so each base corner lies at distance 1 before
  // being scaled by the radius of 2.
  const float z = 0.8506508f * 2.0f;
  EXPECT_FLOAT_EQ(m.positions.items[0].x, -x);
  EXPECT_FLOAT_EQ(m.positions.items[0].z, z);
  EXPECT_FLOAT_EQ(m.positions.items[1].y, z);
  EXPECT_FLOAT_EQ(m.positions.items[1].z, x);
  EXPECT_FLOAT_EQ(m.positions.items[2].x, x);
  for (int i = 0; i < 60; ++i) EXPECT_NEAR(length(m.positions.items[i]), 2.0f, 1e-5f);
}

TEST(SphereGeometry, SubdivisionIsDepthFirstAndKeepsTheWinding) {
  BuiltSphere sphere(1.0f, 1);
  const tesSphere& m = sphere.mesh;
  ASSERT_EQ(m.positions.count, 240);
  // The first face's first child starts at its first corner; the second child at
  // its second corner (0, 4, 1 -> a, ab, ca then b, bc, ab).
  EXPECT_FLOAT_EQ(m.positions.items[0].x, -0.5257311f);
  // Corner 3 begins the second child at the base face's second corner (0, Z, X), whose y is Z at
  // radius 1.
  EXPECT_FLOAT_EQ(m.positions.items[3].y, 0.8506508f);
  // Every triangle faces outwards, as the base faces do.
  for (int k = 0; k < 80; ++k) {
    const Vec3& a = m.positions.items[3 * k];
    const Vec3& b = m.positions.items[3 * k + 1];
    const Vec3& c = m.positions.items[3 * k + 2];
    const Vec3 e1{b.x - a.x, b.y - a.y, b.z - a.z};
    const Vec3 e2{c.x - a.x, c.y - a.y, c.z - a.z};
    const Vec3 n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
    // This is three times the normal's dot product with the centroid. A negative value means the
    // cross product points inwards, so the triangle winds clockwise when seen from outside.
    const float outward = n.x * (a.x + b.x + c.x) + n.y * (a.y + b.y + c.y) + n.z * (a.z + b.z + c.z);
    EXPECT_LT(outward, 0.0f) << "triangle " << k;  // the icosahedron's faces wind clockwise
  }
}

bool sameBits(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; }

// Welding shares a vertex only between corners equal bit for bit, so every corner
// the GL driver reads is the very corner it read before, in the same order.
TEST(SphereGeometry, WeldedCornersAreTheOriginalsBitForBitWithFewerVertices) {
  for (int depth : {0, 1, 3}) {
    BuiltSphere sphere(0.5f, depth);
    const tesSphere& m = sphere.mesh;
    SphereArrays arrays{const_cast<Vec3Buffer*>(&m.positions), const_cast<Vec3Buffer*>(&m.normals),
                        const_cast<Vec2Buffer*>(&m.texCoords), const_cast<IndexBuffer*>(&m.indices)};
    const WeldedVertices w = weldVertices(arrays);
    // The welded mesh keeps one index per original corner, in the original order.
    ASSERT_EQ(w.indices.size(), static_cast<size_t>(m.indices.count)) << depth;
    ASSERT_EQ(w.normals.size(), w.positions.size());
    ASSERT_EQ(w.texCoords.size(), w.positions.size());
    for (size_t i = 0; i < w.indices.size(); ++i) {
      const uint32_t v = w.indices[i];
      ASSERT_LT(v, w.positions.size());
      ASSERT_TRUE(sameBits(&w.positions[v], &m.positions.items[i], sizeof(Vec3))) << depth << " corner " << i;
      ASSERT_TRUE(sameBits(&w.normals[v], &m.normals.items[i], sizeof(Vec3))) << depth << " corner " << i;
      ASSERT_TRUE(sameBits(&w.texCoords[v], &m.texCoords.items[i], sizeof(Vec2))) << depth << " corner " << i;
    }
    // A closed mesh of 20 * 4^depth triangles has 10 * 4^depth + 2 distinct points,
    // each met by about six corners; the seam adds vertices of its own.
    const size_t points = 10 * (size_t{1} << (2 * depth)) + 2;
    EXPECT_GE(w.positions.size(), points) << depth;
    EXPECT_LE(w.positions.size(), w.indices.size() / 4) << depth << ": " << w.positions.size();
  }
}

struct TexCoordCase {
  const char* where;
  Vec3 unit;
  float s;
  float t;
};

// As these cases show, s goes round from 0 at +x through 0.25 at +y and 0.5 at -x to 0.75 at -y. t
// runs from 0 at the -z pole through 0.5 on the equator to 1 at the +z pole.
TEST(SphereGeometry, TextureCoordinatesAtTheAxes) {
  const TexCoordCase cases[] = {
      {"+z pole", {0, 0, 1}, 0.0f, 1.0f},
      {"-z pole", {0, 0, -1}, 0.0f, 0.0f},
      {"+x", {1, 0, 0}, 0.0f, 0.5f},
      {"+y", {0, 1, 0}, 0.25f, 0.5f},
      {"-x", {-1, 0, 0}, 0.5f, 0.5f},
      {"-y", {0, -1, 0}, 0.75f, 0.5f},
      {"z a hair past 1", {0, 0, 1.0000001f}, 0.0f, 1.0f},
  };
  for (const TexCoordCase& c : cases) {
    const Vec2 st = sphereTexCoord(c.unit);
    EXPECT_NEAR(st.u, c.s, 1e-6f) << c.where;
    EXPECT_NEAR(st.v, c.t, 1e-6f) << c.where;
  }
}

struct SeamCase {
  const char* what;
  Vec3 corners[3];
  bool moved[3];  // which corners get s + 1
};

// Just above y = 0 on the +x side, s is near 0; just below, it is near 1. When all x > 0 and the
// corners lie on both sides, each corner with y ≥ 0 gets s + 1, so the triangle spans a small
// range of s instead of nearly the whole image.
TEST(SphereGeometry, SeamCorrectionMovesTheUpperCornersOfStraddlingTriangles) {
  const SeamCase cases[] = {
      {"straddles y = 0 on +x",
       {{0.9f, 0.1f, 0.4f}, {0.9f, -0.1f, 0.4f}, {0.95f, 0.1f, 0.3f}},
       {true, false, true}},
      {"one corner at y = 0",
       {{0.9f, 0.0f, 0.4f}, {0.9f, -0.1f, 0.4f}, {0.95f, -0.1f, 0.3f}},
       {true, false, false}},
      {"all y < 0", {{0.9f, -0.2f, 0.4f}, {0.9f, -0.1f, 0.4f}, {0.95f, -0.1f, 0.3f}}, {false, false, false}},
      {"all y > 0", {{0.9f, 0.2f, 0.4f}, {0.9f, 0.1f, 0.4f}, {0.95f, 0.1f, 0.3f}}, {false, false, false}},
      {"a corner with x <= 0",
       {{-0.1f, 0.1f, 0.9f}, {0.1f, -0.1f, 0.9f}, {0.2f, 0.1f, 0.9f}},
       {false, false, false}},
  };
  for (const SeamCase& c : cases) {
    Vec2 st[3];
    Vec2 before[3];
    for (int i = 0; i < 3; ++i) before[i] = st[i] = sphereTexCoord(c.corners[i]);
    correctSeam(c.corners, st);
    for (int i = 0; i < 3; ++i) {
      // Only s moves, and only by exactly 1; t is left as it was.
      EXPECT_FLOAT_EQ(st[i].u, before[i].u + (c.moved[i] ? 1.0f : 0.0f)) << c.what << " corner " << i;
      EXPECT_FLOAT_EQ(st[i].v, before[i].v) << c.what;
    }
  }
}

TEST(SphereGeometry, NoTriangleSpansMoreThanAQuarterOfTheImageAwayFromThePoles) {
  BuiltSphere sphere(1.0f, 3);
  const tesSphere& m = sphere.mesh;
  for (int k = 0; k < m.positions.count / 3; ++k) {
    float lo = 10.0f;
    float hi = -10.0f;
    bool nearPole = false;
    for (int i = 0; i < 3; ++i) {
      const Vec2& st = m.texCoords.items[3 * k + i];
      // Near the poles every value of s meets, so those triangles are skipped. Elsewhere, a
      // straddling triangle that had not been corrected would span nearly 1 in s and fail the
      // check.
      nearPole = nearPole || std::fabs(m.normals.items[3 * k + i].z) > 0.95f;
      lo = std::min(lo, st.u);
      hi = std::max(hi, st.u);
    }
    if (nearPole) continue;
    ASSERT_LT(hi - lo, 0.25f) << "triangle " << k;
  }
}

}  // namespace
