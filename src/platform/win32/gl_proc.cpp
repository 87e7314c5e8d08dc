#include "platform/gl_proc.h"

#include <windows.h>

#include "platform/gl_requirement.h"

void* gl_proc_address(const char* name, const char* requirement) {
  if (name == nullptr || !gl_requirement_met(requirement)) return nullptr;
  // Some drivers answer 1, 2, 3 or -1 instead of null for a name they lack.
  PROC address = wglGetProcAddress(name);
  const auto value = reinterpret_cast<intptr_t>(address);
  if (value >= -1 && value <= 3) return nullptr;
  return reinterpret_cast<void*>(address);
}
