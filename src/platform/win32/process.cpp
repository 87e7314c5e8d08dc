/*
 * Gives the program UTF-8 arguments split from the wide command line, falling back to argv if it
 * cannot be split. It also points standard output and error that lack a usable handle at the
 * parent's console.
 */
#include "platform/process.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>

#include "platform/win32/command_line.h"

namespace {
bool has_output(DWORD which) {
  HANDLE h = GetStdHandle(which);
  return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}
}  // namespace

std::vector<std::string> process_arguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> args;
  args.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) args.push_back(command_line_utf8(wide[i]));
  LocalFree(wide);
  return args;
}

void attach_parent_console() {
  const bool out = has_output(STD_OUTPUT_HANDLE);
  const bool err = has_output(STD_ERROR_HANDLE);
  if (out && err) return;
  if (AttachConsole(ATTACH_PARENT_PROCESS) == 0) return;  // started without a console
  // Streams that already had output, such as a pipe or file, are left as they are.
  if (!out) std::freopen("CONOUT$", "w", stdout);
  if (!err) std::freopen("CONOUT$", "w", stderr);
}
