#include "sys/log.h"

#include <GL/gl.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/files.h"  // file_open(): any characters in the folder's name

namespace {
FILE* g_log = nullptr;
constexpr const char* kRule = "-------------------------\n";  // 25 hyphens

// The log's name as opened, and the first failure's text (empty while none). Fixed
// buffers: a failure must not need memory.
char g_name[1024];
char g_failure[1200];
bool g_paused = false;  // lines dropped (log_pause)

// Keeps the first failure's reason (some failures leave errno 0).
void note_failure(int reason) {
  if (g_failure[0] != '\0') return;
  std::snprintf(g_failure, sizeof g_failure, "writing %s failed: %s", g_name,
                std::strerror(reason != 0 ? reason : EIO));
}

// After a write: flushes, and on a failure keeps the reason; the log then takes no
// more lines (a full disk would fail each of them again).
void check(bool written) {
  errno = 0;
  if (written && std::fflush(g_log) == 0) return;
  note_failure(errno);
  std::clearerr(g_log);
}
}  // namespace

int log_open() { return log_open_in(""); }

int log_open_in(const char* directory) {
  // An empty directory leaves the name relative: the working directory.
  const std::filesystem::path path =
      path_from_utf8(directory != nullptr ? directory : "") / "debug.txt";
  g_failure[0] = '\0';
  std::snprintf(g_name, sizeof g_name, "%s", utf8_of_path(path).c_str());
  g_log = file_open(path, "wt");
  if (g_log == nullptr) return 0;
  check(std::fputs("debug file\n", g_log) >= 0 && std::fputs(kRule, g_log) >= 0);
  return 1;
}

bool log_close() {
  if (g_log == nullptr) return g_failure[0] == '\0';
  if (g_failure[0] == '\0') check(std::fputs(kRule, g_log) >= 0);
  errno = 0;
  if (std::fclose(g_log) != 0) note_failure(errno);
  g_log = nullptr;
  return g_failure[0] == '\0';
}

void log_pause(bool paused) { g_paused = paused; }

void log_printf(const char* format, ...) {
  if (g_log == nullptr || g_failure[0] != '\0' || g_paused) return;
  va_list args;
  va_start(args, format);
  const int written = std::vfprintf(g_log, format, args);
  va_end(args);
  check(written >= 0);
}

const char* log_failure() { return g_failure[0] != '\0' ? g_failure : nullptr; }

void log_gl_error() {
  const GLenum code = glGetError();
  if (code != GL_NO_ERROR) log_printf("GlError: %d\n", static_cast<int>(code));
}
