// Both programs started as Explorer or a console would start them, with a wide command
// line (CreateProcessW): arguments naming folders with ö and 日 in them, in a path of over
// 300 characters, must reach the files there, not a folder named in the code page's
// reading of the UTF-8 bytes ("JÃ¶rg").
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "music/xm_test_file.h"
#include "windows/remove_tree.h"

namespace {
namespace fs = std::filesystem;

// Runs `command` (the program and its arguments, quoted as needed) in `dir`; its exit
// status, or -1 when it did not start or end within `seconds`.
int run(std::wstring command, const fs::path& dir, DWORD seconds) {
  STARTUPINFOW start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION process{};
  if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &start,
                     &process) == 0) {
    return -1;
  }
  DWORD code = static_cast<DWORD>(-1);
  if (WaitForSingleObject(process.hProcess, seconds * 1000) == WAIT_OBJECT_0) {
    GetExitCodeProcess(process.hProcess, &code);
  } else {
    TerminateProcess(process.hProcess, 9);
  }
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return static_cast<int>(code);
}

std::wstring quoted(const fs::path& p) { return L"\"" + p.wstring() + L"\""; }

// The size of a file named in the system's long form, or -1.
int64_t size_of(const fs::path& file) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  const std::wstring name = L"\\\\?\\" + fs::absolute(file).wstring();
  if (GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &data) == 0) return -1;
  return static_cast<int64_t>((static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
}

class ProgramPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    top_ = fs::absolute(fs::path(L"program-paths-J\u00f6rg"));
    deep_ = top_ / L"\u65e5\u672c";
    while (deep_.native().size() < 300) deep_ /= std::wstring(50, L'p');
    remove_tree(top_);
  }
  void TearDown() override { remove_tree(top_); }
  fs::path top_;
  fs::path deep_;
};
}  // namespace

// The demo's capture, and its log, into folders it makes there.
TEST_F(ProgramPaths, TheDemoCapturesIntoFoldersNamedInAnyCharacters) {
  const fs::path capture = deep_ / L"J\u00f6rg";
  const fs::path logs = deep_ / L"\u65e5";
  const std::wstring command = quoted(fs::absolute(KELVARON_DEMO_EXE)) + L" --capture " + quoted(capture) +
                               L" --log-dir " + quoted(logs) + L" --fps 1 --seconds 1 --size 160x120";
  ASSERT_EQ(run(command, fs::current_path(), 300), 0);
  EXPECT_GT(size_of(capture / L"frame_000000.png"), 0);
  EXPECT_GT(size_of(capture / L"frame_000001.png"), 0);
  EXPECT_GT(size_of(capture / L"audio.wav"), 44);
  EXPECT_GT(size_of(logs / L"debug.txt"), 0);
}

// kelvaron-xm renders into a file of such a name, and reads a module from one.
TEST_F(ProgramPaths, TheModuleToolReadsAndWritesFilesNamedInAnyCharacters) {
  std::error_code error;
  fs::create_directories(L"\\\\?\\" + deep_.native(), error);
  ASSERT_FALSE(error) << error.message();
  const fs::path module = deep_ / L"\u65e5.xm";
  XmFile f(4, {0}, 1, 0);
  f.pattern(64, std::vector<uint8_t>(4 * 64, 0x80));
  std::ofstream(fs::path(L"\\\\?\\" + module.native()), std::ios::binary)
      .write(reinterpret_cast<const char*>(f.bytes.data()), static_cast<std::streamsize>(f.bytes.size()));
  const fs::path wav = deep_ / L"J\u00f6rg.wav";
  const std::wstring command = quoted(fs::absolute(KELVARON_XM_EXE)) + L" render " + quoted(module) + L" -o " +
                               quoted(wav) + L" --seconds 1";
  ASSERT_EQ(run(command, fs::current_path(), 120), 0);
  EXPECT_EQ(size_of(wav), 44 + 44100 * 4);
}
