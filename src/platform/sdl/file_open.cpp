#include "platform/files.h"

std::FILE* file_open(const std::filesystem::path& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}
