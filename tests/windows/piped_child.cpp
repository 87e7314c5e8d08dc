// A stand-in for an encoder, started by the piped program's tests:
//   piped_child copy OUT_DIR SECOND_INPUT  reads a little of its standard input, then
//       opens SECOND_INPUT (as ffmpeg opens its second -i) and reads it to its end, then
//       the rest of its standard input; writes them to OUT_DIR\stdin.bin and second.bin
//   piped_child args OUT_FILE ...          writes the arguments after OUT_FILE, as UTF-8,
//       each followed by a NUL
//   piped_child exit N                     exits with status N without reading anything
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::wstring> arguments() {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::wstring> args(wide, wide + count);
  LocalFree(wide);
  return args;
}

std::string utf8(const std::wstring& text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr,
                      nullptr);
  return out;
}

// Reads up to `limit` bytes from `from`, appending them to `out`; stops at the end.
void read_into(HANDLE from, std::string* out, size_t limit) {
  char buffer[65536];
  while (limit > 0) {
    DWORD n = 0;
    const DWORD want = limit < sizeof(buffer) ? static_cast<DWORD>(limit) : sizeof(buffer);
    if (!ReadFile(from, buffer, want, &n, nullptr) || n == 0) return;
    out->append(buffer, n);
    limit -= n;
  }
}

bool write_file(const std::wstring& name, const std::string& bytes) {
  FILE* f = _wfopen(name.c_str(), L"wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

int copy(const std::wstring& out_dir, const std::wstring& second_name) {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  std::string first;
  read_into(input, &first, 1000);
  HANDLE second = CreateFileW(second_name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (second == INVALID_HANDLE_VALUE) return 4;
  std::string sound;
  read_into(second, &sound, SIZE_MAX);
  CloseHandle(second);
  read_into(input, &first, SIZE_MAX);
  return write_file(out_dir + L"\\stdin.bin", first) && write_file(out_dir + L"\\second.bin", sound) ? 0 : 5;
}

}  // namespace

int main() {
  const std::vector<std::wstring> args = arguments();
  if (args.size() == 4 && args[1] == L"copy") return copy(args[2], args[3]);
  if (args.size() >= 3 && args[1] == L"args") {
    std::string all;
    for (size_t i = 3; i < args.size(); ++i) all += utf8(args[i]) + '\0';
    return write_file(args[2], all) ? 0 : 5;
  }
  if (args.size() == 3 && args[1] == L"exit") return _wtoi(args[2].c_str());
  return 2;
}
