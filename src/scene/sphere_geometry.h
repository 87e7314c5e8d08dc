// CPU side of the tessellated sphere: the subdivided icosahedron, its normals and
// its spherical texture coordinates. No GL; the mesh object uploads the result.
#pragma once
#include <cstdint>

#include "gfx/vec.h"
#include "gfx/vertex_buffers.h"

// What one build fills, the four arrays in lockstep, one element per vertex.
// Vertices are not shared: triangle k owns vertices 3k .. 3k + 2.
struct SphereArrays {
  Vec3Buffer* positions;  // unit direction x radius
  Vec3Buffer* normals;    // unit direction
  Vec2Buffer* texCoords;  // (s, t)
  IndexBuffer* indices;   // 0, 1, 2, ...
};

// Array capacities that hold any depth up to 5 (61440 vertices).
inline constexpr uint32_t kSphereVertexCapacity = 100000;
inline constexpr uint32_t kSphereIndexCapacity = 300000;

// Unit length in place; a vector shorter than 1e-6 is left as it is.
void normaliseVec3(Vec3* v);

// Spherical coordinates of a unit vector: s once around from +x through +y
// (0.25 at +y, 0.5 at -x, 0.75 at -y), 0 at the poles; t = 1 at +z, 0 at -z.
Vec2 sphereTexCoord(const Vec3& unit);

// A triangle on the +x side that straddles y = 0 would otherwise sample the whole
// image across s = 0..1: its corners with y >= 0 move to s >= 1 so that it samples
// across the image's right edge (the texture repeats).
void correctSeam(const Vec3 corners[3], Vec2 texCoords[3]);

// Appends the icosahedron's 20 faces subdivided `depth` times, depth first in face
// order: 20 * 4^depth triangles. The arrays must have room (see the capacities).
void buildSphere(const SphereArrays& out, float radius, int depth);
