// GLSL programs built from source text. Main thread, GL context current.
#pragma once
#include <GL/gl.h>

// Creates a program, stores its name into *program at once (so the caller holds it
// even when a later step fails), compiles and attaches each stage whose source is
// given (null: that stage stays fixed-function), links, and only then checks the
// results. Logs "INIT SHADER: <display_name>" first; each failed vertex compile,
// fragment compile or link is logged with the driver's info log (at most 1023
// characters) and shown in an error box (stderr when the run is not interactive).
// Nothing is rolled back on failure.
void build_shader_program(GLuint* program, const char* vertex_source, const char* fragment_source,
                          const char* display_name);
