#include <gtest/gtest.h>

#include <cstddef>

#include "gfx/vertex_buffers.h"

namespace {

// Leaves a freed block of `bytes` full of 0xAB on the heap, so that the next
// allocation of that size is likely to reuse dirty memory rather than fresh pages.
void dirty_heap(std::size_t bytes) {
  auto* block = new unsigned char[bytes];
  for (std::size_t i = 0; i < bytes; ++i) block[i] = 0xAB;
  asm volatile("" : : "r"(block) : "memory");  // keep the stores
  delete[] block;
}

}  // namespace

// The geometry builders rely on untouched elements being zero.
TEST(VertexBuffers, NewArraysAreEmptyAndZeroFilled) {
  constexpr uint32_t kCapacity = 1000;
  dirty_heap(kCapacity * sizeof(Vec3));
  Vec3Buffer positions = create_vec3_buffer(kCapacity);
  dirty_heap(kCapacity * sizeof(Vec2));
  Vec2Buffer coords = create_vec2_buffer(kCapacity);
  dirty_heap(kCapacity * sizeof(int32_t));
  IndexBuffer indices = create_index_buffer(kCapacity);
  ASSERT_NE(positions.items, nullptr);
  ASSERT_NE(coords.items, nullptr);
  ASSERT_NE(indices.items, nullptr);
  EXPECT_EQ(positions.capacity, kCapacity);
  EXPECT_EQ(positions.count + coords.count + indices.count, 0);
  bool all_zero = true;
  for (uint32_t i = 0; i < kCapacity; ++i) {
    const Vec3& v = positions.items[i];
    all_zero = all_zero && v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
    all_zero = all_zero && coords.items[i].u == 0.0f && coords.items[i].v == 0.0f;
    all_zero = all_zero && indices.items[i] == 0;
  }
  EXPECT_TRUE(all_zero);
  free_vec3_buffer(&positions);
  free_vec2_buffer(&coords);
  free_index_buffer(&indices);
}

TEST(VertexBuffers, AppendKeepsOrderAndCountsEachElement) {
  Vec3Buffer b = create_vec3_buffer(3);
  EXPECT_EQ(append_vec3(&b, {1, 2, 3}), 1);
  EXPECT_EQ(append_vec3(&b, {4, 5, 6}), 1);
  EXPECT_EQ(b.count, 2);
  EXPECT_EQ(b.items[1].y, 5.0f);
  EXPECT_EQ(b.items[2].x, 0.0f);  // not yet written
  // Contiguous and tightly packed: GL reads count * 12 bytes from items.
  const auto* bytes = reinterpret_cast<const unsigned char*>(b.items);
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(&b.items[1].x) - bytes, 12);
  free_vec3_buffer(&b);
}

// An append past the capacity would write outside the block: it is refused instead.
TEST(VertexBuffers, FullOrBlocklessArraysRefuseElements) {
  IndexBuffer full = create_index_buffer(2);
  EXPECT_EQ(append_index(&full, 7), 1);
  EXPECT_EQ(append_index(&full, 8), 1);
  EXPECT_EQ(append_index(&full, 9), 0);
  EXPECT_EQ(full.count, 2);
  EXPECT_EQ(full.items[1], 8);
  free_index_buffer(&full);

  Vec2Buffer none = create_vec2_buffer(0);
  EXPECT_EQ(append_vec2(&none, {1, 1}), 0);
  EXPECT_EQ(none.count, 0);
  free_vec2_buffer(&none);

  Vec3Buffer released = create_vec3_buffer(4);
  free_vec3_buffer(&released);
  EXPECT_EQ(released.items, nullptr);
  EXPECT_EQ(released.capacity, 0u);
  EXPECT_EQ(append_vec3(&released, {1, 1, 1}), 0);
}
