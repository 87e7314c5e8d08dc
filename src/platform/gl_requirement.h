// Whether a GL entry point's requirement is met by the current context (internal to
// the platform; the backends' lookups share it).
#pragma once

// `requirement` is an extension name ("GL_ARB_shader_objects") or a version ("2.0").
bool gl_requirement_met(const char* requirement);
