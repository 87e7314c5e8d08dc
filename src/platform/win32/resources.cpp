// The executable's own resources, compiled in from res/resources.rc by windres. Every
// step of the lookup is checked: a resource that is missing, cannot be loaded or locked,
// or is empty is reported as not found rather than handed out as a null range.
#include "platform/resources.h"

#include <windows.h>

bool find_resource(const char* type, int id, ResourceBytes* out) {
  *out = ResourceBytes{};
  if (type == nullptr || id <= 0 || id > 0xFFFF) return false;  // integer ids are 16-bit
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC info = FindResourceA(module, MAKEINTRESOURCEA(id), type);
  if (info == nullptr) return false;
  const DWORD size = SizeofResource(module, info);
  HGLOBAL handle = LoadResource(module, info);
  const void* data = handle != nullptr ? LockResource(handle) : nullptr;
  if (data == nullptr || size == 0) return false;
  out->data = static_cast<const unsigned char*>(data);
  out->size = size;
  return true;
}
