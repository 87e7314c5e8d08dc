/*
 * POSIX versions of the platform's file calls, over stdio, unistd and std::filesystem.
 */
#include <unistd.h>

#include "platform/files.h"

std::FILE* file_open(const std::filesystem::path& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

std::FILE* file_binary_stdout() { return stdout; }

bool file_truncate(std::FILE* file, uint64_t size) {
  // Flushes first, so buffered bytes reach the file before it is cut to size.
  return std::fflush(file) == 0 && ftruncate(fileno(file), static_cast<off_t>(size)) == 0;
}

bool make_directories(const std::filesystem::path& path, std::error_code& error) {
  error.clear();
  // An existing directory leaves error clear, so it counts as success.
  std::filesystem::create_directories(path, error);
  return !error;
}

// A pipe or a terminal refuses the seek here.
bool file_is_disk(std::FILE* file) { return std::fseek(file, 0, SEEK_CUR) == 0; }
