// The sphere's corners merged where they are the same vertex: a triangle list that
// owns three vertices per triangle becomes unique vertices and an index per corner.
// The GL driver shades each vertex once per batch instead of once per triangle that
// meets at it (about six), and draws the very same triangles in the same order with
// the very same vertex values, so the picture does not change.
#pragma once
#include <cstdint>
#include <vector>

#include "gfx/vec.h"
#include "scene/sphere_geometry.h"

struct WeldedVertices {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> texCoords;
  std::vector<uint32_t> indices;  // one per corner of the triangle list, in its order
};

// Corners are merged only where position, normal and texture coordinates are equal
// bit for bit (a corner on the texture's seam keeps its own vertex). Start-up only:
// allocates.
WeldedVertices weldVertices(const SphereArrays& corners);
