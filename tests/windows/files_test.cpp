// The file services on Windows: what a handle is (a pipe accepts a seek on Windows, so
// only the system can say), names in UTF-8 whatever the code page, and names beyond the
// system's 260 characters.
#include <gtest/gtest.h>
#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>

#include "platform/files.h"
#include "platform/wav_file.h"
#include "windows/remove_tree.h"

namespace {
// Room for all a test writes: nothing reads while it writes (one thread only).
constexpr DWORD kPipeBytes = 1 << 20;

// A stream over one end of a pipe made with CreatePipe, as `| ffmpeg` hands the tool.
struct Pipe {
  HANDLE read = nullptr;
  std::FILE* write = nullptr;
  Pipe() {
    HANDLE write_end = nullptr;
    if (CreatePipe(&read, &write_end, nullptr, kPipeBytes) == 0) return;
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(write_end), _O_WRONLY | _O_BINARY);
    write = fd >= 0 ? _fdopen(fd, "wb") : nullptr;
  }
  ~Pipe() {
    if (write != nullptr) std::fclose(write);
    if (read != nullptr) CloseHandle(read);
  }
};

uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
}  // namespace

TEST(WindowsFiles, TellsAPipeFromAFileOnDisk) {
  Pipe pipe;
  ASSERT_NE(pipe.write, nullptr);
  EXPECT_FALSE(file_is_disk(pipe.write));
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(file_is_disk(file));
  std::fclose(file);
  std::FILE* nul = std::fopen("NUL", "wb");
  ASSERT_NE(nul, nullptr);
  EXPECT_FALSE(file_is_disk(nul)) << "a device";
  std::fclose(nul);
}

// A WAV streamed into a pipe states the largest length at once and is never rewound:
// one header, then the samples.
TEST(WindowsFiles, AWavIntoAPipeIsStreamed) {
  Pipe pipe;
  ASSERT_NE(pipe.write, nullptr);
  WavWriter w;
  ASSERT_TRUE(wav_open_stream(&w, pipe.write, WaveFormat{44100, 2, 16}));
  pipe.write = nullptr;  // the writer closes it
  static const int16_t frames[2 * 22050] = {};  // a file's header is rewritten after half a second
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(wav_write(&w, frames, sizeof frames));
  ASSERT_TRUE(wav_close(&w));
  std::string bytes;
  char chunk[4096];
  DWORD got = 0;
  while (ReadFile(pipe.read, chunk, sizeof chunk, &got, nullptr) != 0 && got > 0) bytes.append(chunk, got);
  ASSERT_EQ(bytes.size(), 44 + 3 * sizeof frames);
  const auto* header = reinterpret_cast<const unsigned char*>(bytes.data());
  EXPECT_EQ(le32(header + 40), 0xFFFFFFFFu - 44) << "the data's length: unknown, the largest";
  EXPECT_EQ(bytes.find("RIFF", 4), std::string::npos) << "no second header among the samples";
}

TEST(WindowsFiles, NamesInUtf8) {
  EXPECT_EQ(path_from_utf8("J\xc3\xb6rg/\xe6\x97\xa5").native(), L"J\u00f6rg/\u65e5");
  EXPECT_EQ(utf8_of_path(std::filesystem::path(L"J\u00f6rg\\\u65e5")), "J\xc3\xb6rg\\\xe6\x97\xa5");
  EXPECT_EQ(path_from_utf8("\xff" "a").native().size(), 2u) << "not UTF-8: taken byte by byte";
}

// Folders and a file under a path of 300 characters and more, with ö and 日 in it.
TEST(WindowsFiles, LongNamesAreMadeAndOpened) {
  wchar_t temp[MAX_PATH];
  ASSERT_NE(GetTempPathW(MAX_PATH, temp), 0u);
  std::filesystem::path dir = std::filesystem::path(temp) / L"kelvaron-files-J\u00f6rg-\u65e5";
  const std::filesystem::path top = dir;
  while (dir.native().size() < 300) dir /= std::wstring(40, L'd');
  std::error_code error;
  ASSERT_TRUE(make_directories(dir, error)) << error.message();
  ASSERT_TRUE(make_directories(dir, error)) << "made already: " << error.message();
  const std::filesystem::path file = dir / L"\u65e5.txt";
  ASSERT_GT(file.native().size(), 300u);
  std::FILE* out = file_open(file, "wb");
  ASSERT_NE(out, nullptr);
  EXPECT_GE(std::fputs("kelvaron", out), 0);
  EXPECT_EQ(std::fclose(out), 0);
  std::FILE* in = file_open(file, "rb");
  ASSERT_NE(in, nullptr);
  char text[16] = {};
  EXPECT_EQ(std::fread(text, 1, sizeof text, in), 8u);
  std::fclose(in);
  EXPECT_STREQ(text, "kelvaron");
  const std::wstring long_form = L"\\\\?\\" + file.native();
  EXPECT_NE(GetFileAttributesW(long_form.c_str()), INVALID_FILE_ATTRIBUTES);
  remove_tree(top);
}
