#include "scene/shader_files.h"

#include "gfx/shader_program.h"
#include "sys/loaders/text_file.h"
#include "sys/log.h"

namespace {
// One file's text, or null when the program is built without that stage. A file that
// is not there is replaced by the executable's copy; the log says so, since edits to
// the files then have no effect.
char* readStage(const char* file) {
  if (file == nullptr) return nullptr;
  bool embedded = false;
  char* text = read_text_file(file, &embedded);
  if (embedded) log_printf("INIT SHADER: %s cannot be read; the embedded copy is used\n", file);
  return text;
}
}  // namespace

void buildProgramFromFiles(GLuint* program, const char* vertexFile, const char* fragmentFile,
                           const char* displayName) {
  char* vertex = readStage(vertexFile);
  char* fragment = readStage(fragmentFile);
  build_shader_program(program, vertex, fragment, displayName);
  if (vertex != nullptr) free_text_file(vertex);
  if (fragment != nullptr) free_text_file(fragment);
}
