// Fixed-capacity arrays that geometry builders fill before handing `items` to GL as
// one contiguous vertex array (count * element size bytes). They never grow: each
// is sized once for the largest geometry its client builds, so appending is a store
// and an increment. Main thread only.
#pragma once
#include <cstdint>

#include "gfx/vec.h"

struct Vec3Buffer {
  uint32_t capacity;  // elements the block holds, fixed at creation
  int32_t count;      // elements appended so far
  Vec3* items;        // zero-filled block of `capacity` elements; null if none was had
};

struct Vec2Buffer {
  uint32_t capacity;
  int32_t count;
  Vec2* items;
};

struct IndexBuffer {
  uint32_t capacity;
  int32_t count;
  int32_t* items;  // vertex indices counting from 0
};

// Allocates a zero-filled block of `capacity` elements; count starts at 0. When the
// block cannot be had, items is null (and every append is refused).
Vec3Buffer create_vec3_buffer(uint32_t capacity);
Vec2Buffer create_vec2_buffer(uint32_t capacity);
IndexBuffer create_index_buffer(uint32_t capacity);

// Copies the element into items[count] and counts it. A full buffer (or one
// without a block) refuses the element and returns 0 rather than writing past the
// block; 1 otherwise.
int append_vec3(Vec3Buffer* buffer, const Vec3& v);
int append_vec2(Vec2Buffer* buffer, const Vec2& uv);
int append_index(IndexBuffer* buffer, int32_t index);

// Releases the block (the demo keeps its buffers for the whole run; tests and tools
// that build many use these). The buffer is left empty with capacity 0.
void free_vec3_buffer(Vec3Buffer* buffer);
void free_vec2_buffer(Vec2Buffer* buffer);
void free_index_buffer(IndexBuffer* buffer);
