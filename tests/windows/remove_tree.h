// Removes a folder and everything below it through the system's own calls, in the long
// form: the C library's calls stop at 260 characters on Windows (tests).
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

inline void remove_tree_long(const std::wstring& dir) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((dir + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring path = dir + L"\\" + name;
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        remove_tree_long(path);
      } else {
        DeleteFileW(path.c_str());
      }
    } while (FindNextFileW(search, &found) != 0);
    FindClose(search);
  }
  RemoveDirectoryW(dir.c_str());
}

inline void remove_tree(const std::filesystem::path& dir) {
  remove_tree_long(L"\\\\?\\" + std::filesystem::absolute(dir).make_preferred().wstring());
}
