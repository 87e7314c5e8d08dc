#include "platform/files.h"

#include <string>

std::filesystem::path current_directory() {
  std::error_code error;
  std::filesystem::path directory = std::filesystem::current_path(error);
  return error ? std::filesystem::path() : directory;
}

std::filesystem::path path_in_working_directory(const char* relative_name) {
  std::string name = relative_name != nullptr ? relative_name : "";
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  return current_directory() / std::filesystem::path(name);
}
