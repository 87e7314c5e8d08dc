#include "scene/shader_files.h"

#include "gfx/shader_program.h"
#include "scene/shader_reload.h"
#include "sys/loaders/text_file.h"
#include "sys/log.h"

// A file that is not there is replaced by the executable's copy; the log says so,
// since edits to the files then have no effect.
char* readShaderStage(const char* file) {
  if (file == nullptr) return nullptr;
  bool embedded = false;
  char* text = read_text_file(file, &embedded);
  if (embedded) log_printf("INIT SHADER: %s cannot be read; the embedded copy is used\n", file);
  return text;
}

void buildProgramFromFiles(GLuint* program, const char* vertexFile, const char* fragmentFile,
                           const char* displayName, ProgramUser user) {
  if (watching_shader_files()) {
    build_watched_program(program, vertexFile, fragmentFile, displayName, user);
    return;
  }
  char* vertex = readShaderStage(vertexFile);
  char* fragment = readShaderStage(fragmentFile);
  build_shader_program(program, vertex, fragment, displayName);
  if (vertex != nullptr) free_text_file(vertex);
  if (fragment != nullptr) free_text_file(fragment);
}
