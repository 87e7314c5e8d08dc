// The tessellated sphere mesh every body is drawn with: built once on the CPU
// (sphere_geometry.h), its corners welded into shared vertices (welded_vertices.h)
// and kept in static GL buffer objects, indices included. Main thread, GL context
// current.
#pragma once
#include <GL/gl.h>

#include <cstdint>

#include "gfx/vertex_buffers.h"

struct tesSphere {
  GLuint positionBuffer;
  GLuint normalBuffer;
  GLuint texCoordBuffer;
  GLuint indexBuffer;
  int32_t drawnIndices;  // indices in indexBuffer: 0 until uploaded
  Vec3Buffer positions;
  Vec3Buffer normals;
  Vec2Buffer texCoords;
  IndexBuffer indices;
  float radius;
  int32_t depth;

  // Logs "Init tesSphere", builds the mesh, uploads it and logs any GL error.
  void init(float sphereRadius, int32_t subdivisionDepth);
  // The CPU half of init (no GL): creates the arrays and fills them.
  void build(float sphereRadius, int32_t subdivisionDepth);
  // One indexed draw of the whole mesh with the caller's colour, texture, material
  // and matrices. Leaves the three client arrays disabled, GL_ARRAY_BUFFER bound to
  // the texture-coordinate buffer and no element array buffer bound.
  void draw() const;
  // The same with the far half of the sphere left out (back-face culling, restored
  // after): where the near half hides it, the same picture but for rim pixels.
  void drawNearSide() const;

 private:
  void upload();
};
