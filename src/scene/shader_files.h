// Builds a program from shader files below the working directory (backslash
// names, as the code names them). A file that cannot be read is replaced by the copy
// embedded in the executable (with a log line); without one, its stage is left out.
#pragma once
#include <GL/gl.h>

void buildProgramFromFiles(GLuint* program, const char* vertexFile, const char* fragmentFile,
                           const char* displayName);
