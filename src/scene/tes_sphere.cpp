#include "scene/tes_sphere.h"

#include "scene/sphere_geometry.h"
#include "sys/gl_entry_points.h"
#include "sys/log.h"

void tesSphere::build(float sphereRadius, int32_t subdivisionDepth) {
  radius = sphereRadius;
  depth = subdivisionDepth;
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

void uploadArray(GLuint buffer, GLsizeiptr bytes, const void* items) {
  glBindBufferARB(GL_ARRAY_BUFFER, buffer);
  glBufferDataARB(GL_ARRAY_BUFFER, bytes, items, GL_STATIC_DRAW);
  glBindBufferARB(GL_ARRAY_BUFFER, 0);
}

}  // namespace

void tesSphere::upload() {
  GLuint names[3] = {0, 0, 0};
  glGenBuffersARB(3, names);
  positionBuffer = names[0];
  normalBuffer = names[1];
  texCoordBuffer = names[2];
  uploadArray(positionBuffer, GLsizeiptr{positions.count} * 12, positions.items);
  uploadArray(normalBuffer, GLsizeiptr{normals.count} * 12, normals.items);
  uploadArray(texCoordBuffer, GLsizeiptr{texCoords.count} * 8, texCoords.items);
}

void tesSphere::draw() const {
  // Arrays that could not be had (or were not filled alike) leave nothing to draw.
  const int32_t count = positions.count;
  if (indices.items == nullptr || normals.count != count || texCoords.count != count ||
      indices.count != count) {
    return;
  }
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glBindBufferARB(GL_ARRAY_BUFFER, positionBuffer);
  glVertexPointer(3, GL_FLOAT, 0, nullptr);
  glBindBufferARB(GL_ARRAY_BUFFER, normalBuffer);
  glNormalPointer(GL_FLOAT, 0, nullptr);
  glBindBufferARB(GL_ARRAY_BUFFER, texCoordBuffer);
  glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
  glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, indices.items);
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}
