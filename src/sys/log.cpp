#include "sys/log.h"

#include <GL/gl.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>

#include "platform/files.h"  // file_open(): any characters in the folder's name

namespace {
FILE* g_log = nullptr;
constexpr const char* kRule = "-------------------------\n";  // 25 hyphens
}  // namespace

int log_open() { return log_open_in(""); }

int log_open_in(const char* directory) {
  // An empty directory leaves the name relative: the working directory.
  const std::filesystem::path path =
      std::filesystem::path(directory != nullptr ? directory : "") / "debug.txt";
  g_log = file_open(path, "wt");
  if (g_log == nullptr) return 0;
  std::fputs("debug file\n", g_log);
  std::fputs(kRule, g_log);
  std::fflush(g_log);
  return 1;
}

void log_close() {
  if (g_log == nullptr) return;
  std::fputs(kRule, g_log);
  std::fflush(g_log);
  std::fclose(g_log);
  g_log = nullptr;
}

void log_printf(const char* format, ...) {
  if (g_log == nullptr) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(g_log, format, args);
  va_end(args);
  std::fflush(g_log);
}

void log_gl_error() {
  const GLenum code = glGetError();
  if (code != GL_NO_ERROR) log_printf("GlError: %d\n", static_cast<int>(code));
}
