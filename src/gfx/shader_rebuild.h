// Rebuilding a GLSL program while the demo runs: the new program either works, or is
// thrown away with the driver's reasons and the caller keeps drawing with the old one.
// Main thread, GL context current.
#pragma once
#include <GL/gl.h>

#include <string>

// What one rebuild gave. `program` is 0 unless every stage compiled and the link
// succeeded; each log holds the driver's info log of a step that failed (empty for a
// step that succeeded or did not run).
struct ProgramRebuild {
  GLuint program = 0;
  std::string vertex_log;
  std::string fragment_log;
  std::string link_log;
};

// Compiles the given stages (null: that stage stays fixed-function) and links them,
// quietly: no log line and no box, since a half-typed file is normal here. Nothing is
// left behind on failure, and the stage objects are released once linked.
ProgramRebuild rebuild_shader_program(const char* vertex_source, const char* fragment_source);

// Releases a program built by either route (0 is ignored).
void delete_shader_program(GLuint program);
