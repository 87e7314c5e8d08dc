// Files on Windows go through the wide-character calls, so that any name works. A path
// longer than the system's limit (260 characters, 248 for a folder) is handed over in
// its "\\?\" form, which has no such limit: absolute, with backslashes only.
#include <windows.h>
#include <fcntl.h>  // _O_BINARY
#include <io.h>

#include <cwchar>
#include <string>

#include "platform/files.h"

namespace {

constexpr size_t kShortestLong = 248;

std::wstring system_form(const std::filesystem::path& path) {
  std::wstring text = path.native();
  if (text.size() < kShortestLong || text.rfind(L"\\\\?\\", 0) == 0) return text;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) return text;
  text = absolute.lexically_normal().native();
  for (wchar_t& c : text) {
    if (c == L'/') c = L'\\';
  }
  if (text.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + text.substr(2);  // a share
  return L"\\\\?\\" + text;
}

bool is_folder(const std::wstring& name) {
  const DWORD attributes = GetFileAttributesW(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

std::FILE* file_open(const std::filesystem::path& path, const char* mode) {
  wchar_t wide_mode[8] = {};
  for (int i = 0; i < 7 && mode[i] != '\0'; ++i) wide_mode[i] = static_cast<wchar_t>(mode[i]);
  return _wfopen(system_form(path).c_str(), wide_mode);
}

std::FILE* file_binary_stdout() {
  _setmode(_fileno(stdout), _O_BINARY);
  return stdout;
}

bool file_truncate(std::FILE* file, uint64_t size) {
  return std::fflush(file) == 0 && _chsize_s(_fileno(file), static_cast<__int64>(size)) == 0;
}

// Each missing folder from the top down, with the system's calls: the C library's
// status call refuses the "\\?\" form of a long path.
bool make_directories(const std::filesystem::path& path, std::error_code& error) {
  error.clear();
  std::filesystem::path partial;
  for (const std::filesystem::path& part : path) {
    partial /= part;
    if (!partial.has_relative_path()) continue;  // "C:", "C:\", "\\server\share"
    const std::wstring name = system_form(partial);
    if (is_folder(name) || CreateDirectoryW(name.c_str(), nullptr) != 0) continue;
    const DWORD reason = GetLastError();
    if (reason == ERROR_ALREADY_EXISTS && is_folder(name)) continue;
    error.assign(static_cast<int>(reason), std::system_category());
    return false;
  }
  return true;
}

bool file_is_disk(std::FILE* file) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  return handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_DISK;
}
