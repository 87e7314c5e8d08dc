/*
 * Builds and resolves Windows command lines. command_line_join quotes each argument through
 * append_quoted so that the C library's splitting gives it back; the two converters move text
 * between UTF-8 and UTF-16; command_line_find_program converts the name, checks it directly when
 * it has a folder part, and otherwise walks PATH's folders, with existing trying ".exe" first for
 * a name without an extension.
 */
#include "platform/win32/command_line.h"

#include <windows.h>

namespace {

void append_quoted(const std::string& arg, std::string* line) {
  // An empty argument is still quoted, so it survives as "" rather than vanishing.
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) {
    *line += arg;
    return;
  }
  *line += '"';
  size_t backslashes = 0;
  for (const char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are literal unless a quote follows: then each is doubled, and the
    // quote escaped.
    line->append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    *line += c;
  }
  // Before the closing quote, the trailing backslashes doubled.
  line->append(2 * backslashes, '\\');
  *line += '"';
}

bool is_file(const std::wstring& name) {
  const DWORD attributes = GetFileAttributesW(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// `name`, or `name` with ".exe" when it has no extension of its own, where that is a file.
std::wstring existing(const std::wstring& name) {
  const size_t base = name.find_last_of(L"\\/:");
  // A dot is looked for only after the last separator, so C:\a.b\tool counts as having no
  // extension.
  const bool has_extension = name.find(L'.', base == std::wstring::npos ? 0 : base + 1) != std::wstring::npos;
  if (!has_extension && is_file(name + L".exe")) return name + L".exe";
  return is_file(name) ? name : std::wstring();
}

}  // namespace

std::string command_line_join(const std::vector<std::string>& argv) {
  std::string line;
  for (const std::string& arg : argv) {
    if (!line.empty()) line += ' ';
    append_quoted(arg, &line);
  }
  return line;
}

std::wstring command_line_wide(const std::string& text) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

std::string command_line_utf8(const wchar_t* text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  // The length counts the terminator, so 1 means empty text and 0 a failed conversion.
  if (n <= 1) return std::string();
  std::string out(static_cast<size_t>(n - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
  return out;
}

std::wstring command_line_find_program(const std::string& name) {
  const std::wstring wide = command_line_wide(name);
  if (wide.empty()) return wide;
  if (wide.find_first_of(L"\\/:") != std::wstring::npos) return existing(wide);
  // The first call's size counts the terminator; the second returns the length without it, and the
  // resize drops it.
  const DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
  std::wstring path(size, L'\0');
  path.resize(GetEnvironmentVariableW(L"PATH", path.data(), size));
  // The <= visits the entry after the last ';'; empty entries are skipped below.
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find(L';', start);
    if (end == std::wstring::npos) end = path.size();
    std::wstring folder = path.substr(start, end - start);
    if (folder.size() >= 2 && folder.front() == L'"' && folder.back() == L'"')
      folder = folder.substr(1, folder.size() - 2);
    if (!folder.empty()) {
      if (folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
      if (std::wstring found = existing(folder + wide); !found.empty()) return found;
    }
    start = end + 1;
  }
  return std::wstring();
}
