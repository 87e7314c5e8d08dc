// Embedded resources: read-only byte ranges found by (type name, integer id).
// The bytes live in the executable image and stay valid for the whole run; nothing
// is copied. Any thread may call.
#pragma once
#include <cstddef>

struct ResourceBytes {
  const unsigned char* data = nullptr;
  std::size_t size = 0;
};

// Returns true and fills `out` when the resource exists; false (out left empty) if not.
bool find_resource(const char* type, int id, ResourceBytes* out);
