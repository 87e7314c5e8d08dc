#include "gfx/shader_rebuild.h"

#include "platform/gl_proc.h"
#include "sys/gl_entry_points.h"

namespace {

// The release calls are needed only here, so they are looked up here, on first use,
// rather than widening the table every start-up resolves and checks.
struct ReleaseCalls {
  PFNGLDELETESHADERPROC delete_shader = nullptr;
  PFNGLDELETEPROGRAMPROC delete_program = nullptr;
};

const ReleaseCalls& release_calls() {
  static const ReleaseCalls calls{
      reinterpret_cast<PFNGLDELETESHADERPROC>(gl_proc_address("glDeleteShader", "2.0")),
      reinterpret_cast<PFNGLDELETEPROGRAMPROC>(gl_proc_address("glDeleteProgram", "2.0"))};
  return calls;
}

// The object's info log when its `status` query is zero, else empty.
std::string failure_log(GLuint object, GLenum status) {
  GLint ok = 0;
  glGetObjectParameterivARB(object, status, &ok);
  if (ok != 0) return {};
  GLint length = 0;
  glGetObjectParameterivARB(object, GL_OBJECT_INFO_LOG_LENGTH_ARB, &length);
  std::string log(static_cast<size_t>(length > 1 ? length : 1), '\0');
  GLsizei written = 0;
  glGetInfoLogARB(object, static_cast<GLsizei>(log.size()), &written, log.data());
  log.resize(static_cast<size_t>(written));
  // A driver that gives no reason still failed: say so rather than show nothing.
  if (log.empty()) log = "(the driver gave no message)";
  return log;
}

// Compiles one stage; 0 and the log when it fails.
GLuint compile(GLenum stage, const char* source, std::string* log) {
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  *log = failure_log(shader, GL_OBJECT_COMPILE_STATUS_ARB);
  if (log->empty()) return shader;
  if (release_calls().delete_shader != nullptr) release_calls().delete_shader(shader);
  return 0;
}

void release_shader(GLuint shader) {
  if (shader != 0 && release_calls().delete_shader != nullptr) release_calls().delete_shader(shader);
}

}  // namespace

ProgramRebuild rebuild_shader_program(const char* vertex_source, const char* fragment_source) {
  ProgramRebuild result;
  GLuint vertex = 0;
  GLuint fragment = 0;
  if (vertex_source != nullptr) vertex = compile(GL_VERTEX_SHADER, vertex_source, &result.vertex_log);
  if (fragment_source != nullptr) {
    fragment = compile(GL_FRAGMENT_SHADER, fragment_source, &result.fragment_log);
  }
  if (!result.vertex_log.empty() || !result.fragment_log.empty()) {
    release_shader(vertex);
    release_shader(fragment);
    return result;
  }
  const GLuint program = glCreateProgram();
  if (vertex != 0) glAttachShader(program, vertex);
  if (fragment != 0) glAttachShader(program, fragment);
  glLinkProgram(program);
  // Deleting attached stages only marks them: they go with the program.
  release_shader(vertex);
  release_shader(fragment);
  result.link_log = failure_log(program, GL_OBJECT_LINK_STATUS_ARB);
  if (result.link_log.empty()) {
    result.program = program;
  } else {
    delete_shader_program(program);
  }
  return result;
}

void delete_shader_program(GLuint program) {
  if (program != 0 && release_calls().delete_program != nullptr) release_calls().delete_program(program);
}
