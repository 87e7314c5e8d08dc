// GL entry-point lookup. Needs a current context (main thread).
#pragma once

// The address of a GL function, or null when the context does not offer it.
// `requirement` names what must be present for the name to be real: an extension
// ("GL_ARB_shader_objects") or a core version ("2.0"). The driver's own lookup
// returns non-null stubs for names it does not know, so the address alone proves
// nothing; the extension string and version decide.
void* gl_proc_address(const char* name, const char* requirement);

// True when the current context advertises `extension` (exact word match).
bool gl_has_extension(const char* extension);
// True when the current context's version is at least major.minor.
bool gl_has_version(int major, int minor);
