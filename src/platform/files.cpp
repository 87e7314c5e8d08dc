#include "platform/files.h"

#include <cstdlib>
#include <exception>
#include <string>

namespace {

std::filesystem::path with_separators(const char* relative_name) {
  std::string name = relative_name != nullptr ? relative_name : "";
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  return std::filesystem::path(name);
}

// The folder of the running executable, from the kernel's link to it; empty where
// there is no such link.
std::filesystem::path executable_directory() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : exe.parent_path();
}

}  // namespace

std::filesystem::path path_from_utf8(const std::string& text) {
  try {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
  } catch (const std::exception&) {
    return std::filesystem::path(text);  // not UTF-8: as the system reads narrow names
  }
}

std::string utf8_of_path(const std::filesystem::path& path) {
  try {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
  } catch (const std::exception&) {
    return path.string();
  }
}

std::filesystem::path current_directory() {
  std::error_code error;
  std::filesystem::path directory = std::filesystem::current_path(error);
  return error ? std::filesystem::path() : directory;
}

std::filesystem::path path_in_working_directory(const char* relative_name) {
  return current_directory() / with_separators(relative_name);
}

// KELVARON_DATA_FROM_BIN, set by the build from the install layout, is the data
// folder relative to the folder of the installed executables ("../share/kelvaron").
std::filesystem::path installed_data_path(const char* relative_name) {
  const std::filesystem::path bin = executable_directory();
  if (bin.empty()) return {};
  return (bin / KELVARON_DATA_FROM_BIN / with_separators(relative_name)).lexically_normal();
}

std::filesystem::path state_directory_from(const char* xdg_state_home, const char* home) {
  // Relative values are invalid and must be ignored (they would depend on the
  // working directory).
  if (xdg_state_home != nullptr && std::filesystem::path(xdg_state_home).is_absolute()) {
    return xdg_state_home;
  }
  if (home != nullptr && std::filesystem::path(home).is_absolute()) {
    return std::filesystem::path(home) / ".local" / "state";
  }
  return {};
}

std::filesystem::path user_state_directory() {
  return state_directory_from(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}
