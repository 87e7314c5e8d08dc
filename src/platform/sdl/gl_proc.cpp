/*
 * Looks up OpenGL entry points through SDL, giving null when the requirement is unmet.
 */
#include "platform/gl_proc.h"

#include <SDL.h>

#include "platform/gl_requirement.h"

void* gl_proc_address(const char* name, const char* requirement) {
  if (name == nullptr || !gl_requirement_met(requirement)) return nullptr;
  return SDL_GL_GetProcAddress(name);
}
