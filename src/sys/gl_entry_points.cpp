/*
 * Fills the global table g_gl by resolving each listed name through a lookup, returning 0 at the
 * first name the lookup gives null for.
 */
#define KELVARON_GL_NO_NAME_MACROS
#include "sys/gl_entry_points.h"

#include "platform/gl_proc.h"

GlEntryPoints g_gl{};

int load_gl_extensions_with(GlProcLookup lookup) {
#define KELVARON_GL_LOAD(type, name, requirement)                 \
  g_gl.name = reinterpret_cast<type>(lookup(#name, requirement)); \
  if (g_gl.name == nullptr) return 0;
  KELVARON_GL_ENTRY_POINTS(KELVARON_GL_LOAD)
#undef KELVARON_GL_LOAD
  return 1;
}

int load_gl_extensions() { return load_gl_extensions_with(&gl_proc_address); }
