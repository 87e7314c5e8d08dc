// Builds a program from shader files below the working directory (backslash
// names, as the code names them). A file that cannot be read is replaced by the copy
// embedded in the executable (with a log line); without one, its stage is left out.
// While shader files are watched (shader_reload.h), the program is also watched.
#pragma once
#include <GL/gl.h>

// Who uses a program and must look its uniforms up again when a watched program is
// rebuilt under a new name. Called after *program holds the new name.
struct ProgramUser {
  void (*relinked)(void* owner) = nullptr;
  void* owner = nullptr;
};

void buildProgramFromFiles(GLuint* program, const char* vertexFile, const char* fragmentFile,
                           const char* displayName, ProgramUser user = {});

// One stage's text by the usual route (working directory, installed data, embedded
// copy), or null for a null name. Release with free_text_file.
char* readShaderStage(const char* file);
