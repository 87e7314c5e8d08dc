#include <fcntl.h>  // _O_BINARY
#include <io.h>

#include <cwchar>

#include "platform/files.h"

std::FILE* file_open(const std::filesystem::path& path, const char* mode) {
  wchar_t wide_mode[8] = {};
  for (int i = 0; i < 7 && mode[i] != '\0'; ++i) wide_mode[i] = static_cast<wchar_t>(mode[i]);
  return _wfopen(path.c_str(), wide_mode);
}

std::FILE* file_binary_stdout() {
  _setmode(_fileno(stdout), _O_BINARY);
  return stdout;
}

bool file_truncate(std::FILE* file, uint64_t size) {
  return std::fflush(file) == 0 && _chsize_s(_fileno(file), static_cast<__int64>(size)) == 0;
}
