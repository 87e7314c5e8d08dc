#include "gfx/shader_program.h"

#include "platform/message_box.h"
#include "sys/gl_entry_points.h"
#include "sys/log.h"

namespace {

// Every info-log query passes this maximum, so at most 1023 characters come back.
constexpr GLsizei kInfoLogSize = 1024;

GLuint compile_stage(GLuint program, GLenum stage, const char* source) {
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  glAttachShader(program, shader);
  return shader;
}

// When the object's `status` query is zero: logs `report` followed by the object's
// info log, and shows the info log in an error box.
void report_if_failed(GLuint object, GLenum status, const char* report) {
  GLint ok = 0;
  glGetObjectParameterivARB(object, status, &ok);
  if (ok != 0) return;
  char info_log[kInfoLogSize] = {};
  glGetInfoLogARB(object, kInfoLogSize, nullptr, info_log);
  log_printf("%s%s\n", report, info_log);
  message_box(info_log, nullptr, BoxIcon::kError);
}

}  // namespace

void build_shader_program(GLuint* program, const char* vertex_source, const char* fragment_source,
                          const char* display_name) {
  log_printf("INIT SHADER: %s\n", display_name != nullptr ? display_name : "");
  *program = glCreateProgram();
  GLuint vertex = 0;
  GLuint fragment = 0;
  if (vertex_source != nullptr) vertex = compile_stage(*program, GL_VERTEX_SHADER, vertex_source);
  if (fragment_source != nullptr) {
    fragment = compile_stage(*program, GL_FRAGMENT_SHADER, fragment_source);
  }
  glLinkProgram(*program);
  // Results are examined only after the link, vertex then fragment then program.
  if (vertex_source != nullptr) {
    report_if_failed(vertex, GL_OBJECT_COMPILE_STATUS_ARB, "VERTEX SHADER FAILED: ");
  }
  if (fragment_source != nullptr) {
    report_if_failed(fragment, GL_OBJECT_COMPILE_STATUS_ARB, "FRAG SHADER FAILED: ");
  }
  report_if_failed(*program, GL_OBJECT_LINK_STATUS_ARB, "LINK SHADER FAILED: ");
}
