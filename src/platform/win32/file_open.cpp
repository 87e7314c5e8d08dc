#include <cwchar>

#include "platform/files.h"

std::FILE* file_open(const std::filesystem::path& path, const char* mode) {
  wchar_t wide_mode[8] = {};
  for (int i = 0; i < 7 && mode[i] != '\0'; ++i) wide_mode[i] = static_cast<wchar_t>(mode[i]);
  return _wfopen(path.c_str(), wide_mode);
}
