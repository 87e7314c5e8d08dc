// Builds a program from shader files below the working directory (backslash
// names, as the code names them). A file that cannot be read leaves its stage out.
#pragma once
#include <GL/gl.h>

void buildProgramFromFiles(GLuint* program, const char* vertexFile, const char* fragmentFile,
                           const char* displayName);
