// The piped program on Windows, with a small child program in the encoder's place: its
// standard input and its second input (a named pipe it opens by name) arrive whole and
// apart, its arguments arrive exactly as given, a program that ends early fails our
// writes instead of leaving us waiting, and a missing one is told apart.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/piped_program.h"
#include "windows/remove_tree.h"

namespace {

const char kChild[] = ".\\piped_child.exe";

std::string read_all(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Bytes that differ from position to position (a shifted or dropped block shows).
std::string pattern(size_t count, unsigned seed) {
  std::string bytes(count, '\0');
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 2654435761u + seed) >> 13);
  return bytes;
}

struct TempDir {
  std::filesystem::path path = std::filesystem::absolute("piped_program_test.tmp");
  TempDir() {
    remove_tree(path);
    std::filesystem::create_directories(path);
  }
  ~TempDir() { remove_tree(path); }
};

PipedProgram* start(std::vector<std::string> argv, std::string* error, bool* missing) {
  return piped_program_start(argv, 4, error, missing);
}

}  // namespace

// The sound's header goes out before the first frame, the child reads a frame's worth
// before it opens its second input, and each stream is larger than a pipe holds: no side
// waits for the other, and both arrive byte for byte.
TEST(PipedProgram, BothInputsArriveWholeWhateverOrderTheyAreOpened) {
  TempDir dir;
  std::string error;
  bool missing = true;
  const std::string second = piped_program_next_second_argument();
  PipedProgram* p = start({kChild, "copy", utf8_of_path(dir.path), second}, &error, &missing);
  ASSERT_NE(p, nullptr) << error;
  EXPECT_FALSE(missing);
  const std::string frames = pattern(3 << 20, 1);
  const std::string sound = pattern((3 << 20) / 2 + 17, 2);
  std::FILE* sink = file_open(path_from_utf8(piped_program_second_input(p)), "wb");
  ASSERT_NE(sink, nullptr) << piped_program_second_input(p);
  ASSERT_EQ(std::fwrite(sound.data(), 1, 44, sink), 44u);
  constexpr size_t kFrame = 230400;
  size_t sent = 0;
  EXPECT_TRUE(piped_program_write(p, frames.data(), kFrame));
  sent += kFrame;
  EXPECT_EQ(std::fwrite(sound.data() + 44, 1, sound.size() - 44, sink), sound.size() - 44);
  EXPECT_EQ(std::fclose(sink), 0);
  for (; sent < frames.size(); sent += kFrame) {
    ASSERT_TRUE(piped_program_write(p, frames.data() + sent, std::min(kFrame, frames.size() - sent)));
  }
  const PipedProgramEnd end = piped_program_finish(p);
  EXPECT_TRUE(end.succeeded()) << piped_program_end_text(end);
  EXPECT_TRUE(read_all(dir.path / "stdin.bin") == frames) << "the frames differ";
  EXPECT_TRUE(read_all(dir.path / "second.bin") == sound) << "the sound differs";
  // The next program's pipes have names of their own.
  EXPECT_NE(piped_program_next_second_argument(), second);
}

// Spaces, quotes, backslashes before quotes and at the end, empty arguments and
// characters beyond one code page: the child's C library splits out what we gave.
TEST(PipedProgram, ArgumentsArriveExactlyAsGiven) {
  TempDir dir;
  const std::vector<std::string> given = {"plain",
                                          "two words",
                                          "",
                                          "tab\there",
                                          "say \"hi\"",
                                          "C:\\dir\\",
                                          "C:\\dir with space\\",
                                          "a\\\\\"b",
                                          "\\\"",
                                          "vflip,pad=ceil(iw/2)*2:ceil(ih/2)*2",
                                          "J\xC3\xB6rg \xE6\x97\xA5.mp4",
                                          "%PATH%",
                                          "a^b&c|d"};
  std::vector<std::string> argv = {kChild, "args", utf8_of_path(dir.path / "args.bin")};
  argv.insert(argv.end(), given.begin(), given.end());
  std::string error;
  bool missing = false;
  PipedProgram* p = start(argv, &error, &missing);
  ASSERT_NE(p, nullptr) << error;
  std::FILE* sink = file_open(path_from_utf8(piped_program_second_input(p)), "wb");  // as the sound sink does
  ASSERT_NE(sink, nullptr);
  std::fclose(sink);
  const PipedProgramEnd end = piped_program_finish(p);
  ASSERT_EQ(end.status, 0);
  std::string expected;
  for (const std::string& a : given) expected += a + '\0';
  EXPECT_EQ(read_all(dir.path / "args.bin"), expected);
}

// A program that ends without reading: the frames and the sound still being handed over
// fail (so the capture stops and says so) and its status is told. Whether or not the
// sound's file was ever opened, finishing does not wait.
TEST(PipedProgram, AProgramThatEndsEarlyFailsTheWrites) {
  for (const bool open_sink : {true, false}) {
    SCOPED_TRACE(open_sink ? "sound opened" : "sound never opened");
    std::string error;
    bool missing = false;
    PipedProgram* p = start({kChild, "exit", "3"}, &error, &missing);
    ASSERT_NE(p, nullptr) << error;
    const std::string block = pattern(1 << 20, 3);
    bool frames_failed = false;
    for (int i = 0; i < 64 && !frames_failed; ++i)
      frames_failed = !piped_program_write(p, block.data(), block.size());
    EXPECT_TRUE(frames_failed);
    if (open_sink) {
      std::FILE* sink = file_open(path_from_utf8(piped_program_second_input(p)), "wb");
      ASSERT_NE(sink, nullptr);
      bool sound_failed = false;
      for (int i = 0; i < 64 && !sound_failed; ++i)
        sound_failed = std::fwrite(block.data(), 1, block.size(), sink) != block.size();
      EXPECT_TRUE(sound_failed);
      std::fclose(sink);
    }
    const PipedProgramEnd end = piped_program_finish(p);
    EXPECT_EQ(end.status, 3);
    EXPECT_FALSE(end.succeeded());
    EXPECT_EQ(piped_program_end_text(end), "status 3");
  }
}

// A program named by a path that does not exist, or a name on no folder of PATH, is
// missing (the caller says how to get one); a name on PATH is found with ".exe" added.
TEST(PipedProgram, FindsProgramsOnPathAndToldMissingOnes) {
  for (const char* name : {".\\no_such_program.exe", "no_such_program_anywhere", "C:\\nowhere\\ffmpeg.exe"}) {
    std::string error;
    bool missing = false;
    EXPECT_EQ(start({name, "-i", "x"}, &error, &missing), nullptr) << name;
    EXPECT_TRUE(missing) << name;
    EXPECT_FALSE(error.empty()) << name;
  }
  const std::wstring folder = std::filesystem::absolute(".").wstring();
  wchar_t old_path[32768] = {};
  GetEnvironmentVariableW(L"PATH", old_path, 32768);
  SetEnvironmentVariableW(L"PATH", (L"C:\\nowhere;\"" + folder + L"\";" + old_path).c_str());
  std::string error;
  bool missing = true;
  PipedProgram* p = start({"piped_child", "exit", "0"}, &error, &missing);
  SetEnvironmentVariableW(L"PATH", old_path);
  ASSERT_NE(p, nullptr) << error;
  EXPECT_FALSE(missing);
  EXPECT_EQ(piped_program_finish(p).status, 0);
}
