/*
 * Finds built-in resource bytes by type name and id with a linear scan of kResourceTable; the
 * first match wins.
 */
#include "platform/resources.h"

#include <cstring>  // strcmp() for the type names

#include "platform/resource_table.h"

bool find_resource(const char* type, int id, ResourceBytes* out) {
  *out = ResourceBytes{};
  // A null type finds nothing; out stays empty, as on any miss.
  if (type == nullptr) return false;
  for (int i = 0; i < kResourceCount; ++i) {
    const ResourceTableEntry& e = kResourceTable[i];
    if (e.id == id && std::strcmp(e.type, type) == 0) {
      out->data = e.begin;
      out->size = static_cast<std::size_t>(e.end - e.begin);
      return true;
    }
  }
  return false;
}
