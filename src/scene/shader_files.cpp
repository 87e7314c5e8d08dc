#include "scene/shader_files.h"

#include "gfx/shader_program.h"
#include "sys/loaders/text_file.h"

void buildProgramFromFiles(GLuint* program, const char* vertexFile, const char* fragmentFile,
                           const char* displayName) {
  char* vertex = vertexFile != nullptr ? read_text_file(vertexFile) : nullptr;
  char* fragment = fragmentFile != nullptr ? read_text_file(fragmentFile) : nullptr;
  build_shader_program(program, vertex, fragment, displayName);
  if (vertex != nullptr) free_text_file(vertex);
  if (fragment != nullptr) free_text_file(fragment);
}
