/*
 * Merges a triangle list's corners into unique vertices, keyed by the exact bits of their eight
 * floats. Each vertex is kept at its first occurrence, and one index is emitted per corner.
 */
#include "scene/welded_vertices.h"

#include <cstring>
#include <unordered_map>

namespace {

// A corner's eight floats as they are stored: equal keys are equal bits.
struct CornerKey {
  uint32_t bits[8];
  bool operator==(const CornerKey& other) const { return std::memcmp(bits, other.bits, sizeof bits) == 0; }
};

struct CornerHash {
  size_t operator()(const CornerKey& key) const {
    uint64_t h = 1469598103934665603ull;  // FNV-1a over the words
    for (uint32_t word : key.bits) h = (h ^ word) * 1099511628211ull;
    return static_cast<size_t>(h);
  }
};

CornerKey keyOf(const Vec3& p, const Vec3& n, const Vec2& st) {
  const float values[8] = {p.x, p.y, p.z, n.x, n.y, n.z, st.u, st.v};
  CornerKey key{};
  std::memcpy(key.bits, values, sizeof values);
  return key;
}

}  // namespace

WeldedVertices weldVertices(const SphereArrays& corners) {
  WeldedVertices out;
  const int32_t count = corners.indices->count;
  std::unordered_map<CornerKey, uint32_t, CornerHash> seen;
  // Reserving the corner count covers the worst case, where no two corners match.
  seen.reserve(static_cast<size_t>(count));
  out.indices.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    const int32_t c = corners.indices->items[i];
    const Vec3& p = corners.positions->items[c];
    const Vec3& n = corners.normals->items[c];
    const Vec2& st = corners.texCoords->items[c];
    // The candidate index is the next free vertex slot. try_emplace keeps an existing entry, so a
    // repeated corner reuses its first index. For example, corners A, B, A give vertices A, B and
    // indices 0, 1, 0.
    const auto [at, added] = seen.try_emplace(keyOf(p, n, st), static_cast<uint32_t>(out.positions.size()));
    if (added) {
      out.positions.push_back(p);
      out.normals.push_back(n);
      out.texCoords.push_back(st);
    }
    out.indices.push_back(at->second);
  }
  return out;
}
