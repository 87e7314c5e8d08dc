/*
 * Builds a sphere mesh of a given radius and subdivision depth on the CPU, welds its corners into
 * shared vertices, and keeps them in four static buffer objects that each draw renders with one
 * indexed call. build fills the CPU arrays without touching GL. init then has upload merge and
 * send them and record the index count. draw and drawNearSide read only the buffer names and that
 * count, so init must run, with a GL context current, before any draw.
 */
#include "scene/tes_sphere.h"

#include "scene/sphere_geometry.h"
#include "scene/welded_vertices.h"
#include "sys/gl_entry_points.h"
#include "sys/log.h"

void tesSphere::build(float sphereRadius, int32_t subdivisionDepth) {
  radius = sphereRadius;
  depth = subdivisionDepth;
  // The capacities are fixed constants, independent of the radius and depth.
  positions = create_vec3_buffer(kSphereVertexCapacity);
  normals = create_vec3_buffer(kSphereVertexCapacity);
  texCoords = create_vec2_buffer(kSphereVertexCapacity);
  indices = create_index_buffer(kSphereIndexCapacity);
  buildSphere(SphereArrays{&positions, &normals, &texCoords, &indices}, radius, depth);
}

void tesSphere::init(float sphereRadius, int32_t subdivisionDepth) {
  log_printf("Init tesSphere\n");
  build(sphereRadius, subdivisionDepth);
  upload();
  log_gl_error();
}

namespace {

void uploadArray(GLenum target, GLuint buffer, GLsizeiptr bytes, const void* items) {
  glBindBufferARB(target, buffer);
  glBufferDataARB(target, bytes, items, GL_STATIC_DRAW);
  glBindBufferARB(target, 0);
}

}  // namespace

// Arrays that could not be had (or were not filled alike) upload nothing, and the
// mesh draws nothing.
void tesSphere::upload() {
  const int32_t count = positions.count;
  // Any mismatch here leaves drawnIndices as it was and creates no buffers. The check demands
  // exactly one position, normal and texture coordinate per index entry, as the unwelded triangle
  // list has.
  if (indices.items == nullptr || normals.count != count || texCoords.count != count ||
      indices.count != count) {
    return;
  }
  const WeldedVertices welded = weldVertices(SphereArrays{&positions, &normals, &texCoords, &indices});
  GLuint names[4] = {0, 0, 0, 0};
  glGenBuffersARB(4, names);
  positionBuffer = names[0];
  normalBuffer = names[1];
  texCoordBuffer = names[2];
  indexBuffer = names[3];
  const auto vertices = static_cast<GLsizeiptr>(welded.positions.size());
  // The byte sizes are 12 per Vec3 (three 4-byte floats), 8 per Vec2 and 4 per 32-bit index. For
  // example, 1000 welded vertices give 12000 bytes of positions.
  uploadArray(GL_ARRAY_BUFFER, positionBuffer, vertices * 12, welded.positions.data());
  uploadArray(GL_ARRAY_BUFFER, normalBuffer, vertices * 12, welded.normals.data());
  uploadArray(GL_ARRAY_BUFFER, texCoordBuffer, vertices * 8, welded.texCoords.data());
  const auto corners = static_cast<GLsizeiptr>(welded.indices.size());
  uploadArray(GL_ELEMENT_ARRAY_BUFFER, indexBuffer, corners * 4, welded.indices.data());
  // Set last, so draw stays a no-op unless every buffer has been filled.
  drawnIndices = static_cast<int32_t>(corners);
}

// The triangles wind clockwise seen from outside, so the far side is what GL calls the
// front.
void tesSphere::drawNearSide() const {
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);
  draw();
  // Puts culling back to GL's default back faces and turns it off, so later draws see no culling.
  glCullFace(GL_BACK);
  glDisable(GL_CULL_FACE);
}

void tesSphere::draw() const {
  if (drawnIndices == 0) return;
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glBindBufferARB(GL_ARRAY_BUFFER, positionBuffer);
  glVertexPointer(3, GL_FLOAT, 0, nullptr);
  glBindBufferARB(GL_ARRAY_BUFFER, normalBuffer);
  glNormalPointer(GL_FLOAT, 0, nullptr);
  glBindBufferARB(GL_ARRAY_BUFFER, texCoordBuffer);
  glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
  glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
  // The pointer offsets are null because each array is read from the buffer bound when its pointer
  // was set. The element buffer supplies 32-bit indices.
  glDrawElements(GL_TRIANGLES, drawnIndices, GL_UNSIGNED_INT, nullptr);
  glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER, 0);
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}
