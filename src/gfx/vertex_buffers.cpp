#include "gfx/vertex_buffers.h"

#include <type_traits>

#include "platform/memory.h"

namespace {

// The blocks are sized for the largest geometry and mostly stay unused (a sphere of
// depth 3 fills a twentieth of them), so they are pages of their own straight from
// the system, which hands out zero pages as they are first touched: the process never
// writes megabytes of zeros up front, and the blocks stay out of the heap, whose pages
// may be large ones that would be zeroed whole.
template <typename Buffer, typename Element>
Buffer create_buffer(uint32_t capacity) {
  static_assert(std::is_trivial_v<Element>, "zero bytes must be a valid element");
  Buffer buffer{};
  buffer.items = static_cast<Element*>(zeroed_pages_allocate(size_t{capacity} * sizeof(Element)));
  buffer.capacity = buffer.items != nullptr ? capacity : 0;
  return buffer;
}

template <typename Buffer, typename Element>
int append_to(Buffer* buffer, const Element& element) {
  if (buffer->items == nullptr || buffer->count < 0 ||
      static_cast<uint32_t>(buffer->count) >= buffer->capacity) {
    return 0;
  }
  buffer->items[buffer->count] = element;
  buffer->count += 1;
  return 1;
}

template <typename Buffer>
void free_buffer(Buffer* buffer) {
  zeroed_pages_free(buffer->items, size_t{buffer->capacity} * sizeof(*buffer->items));
  *buffer = Buffer{};
}

}  // namespace

Vec3Buffer create_vec3_buffer(uint32_t capacity) { return create_buffer<Vec3Buffer, Vec3>(capacity); }
Vec2Buffer create_vec2_buffer(uint32_t capacity) { return create_buffer<Vec2Buffer, Vec2>(capacity); }
IndexBuffer create_index_buffer(uint32_t capacity) { return create_buffer<IndexBuffer, int32_t>(capacity); }

int append_vec3(Vec3Buffer* buffer, const Vec3& v) { return append_to(buffer, v); }
int append_vec2(Vec2Buffer* buffer, const Vec2& uv) { return append_to(buffer, uv); }
int append_index(IndexBuffer* buffer, int32_t index) { return append_to(buffer, index); }

void free_vec3_buffer(Vec3Buffer* buffer) { free_buffer(buffer); }
void free_vec2_buffer(Vec2Buffer* buffer) { free_buffer(buffer); }
void free_index_buffer(IndexBuffer* buffer) { free_buffer(buffer); }
