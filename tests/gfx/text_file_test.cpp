/*
 * Checks how shader text is found and loaded. Backslashed names resolve below the working
 * directory, and a file found there is read with each CR LF pair turned into LF and returned as a
 * NUL-terminated block. The copy embedded in the executable is used only when no such file exists.
 * Tests that touch the disk each run in their own ScopedWorkDir, and every block from
 * read_text_file or text_from_bytes goes back through free_text_file.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files.h"
#include "platform/resources.h"
#include "support/gl_fixture.h"
#include "sys/loaders/embedded_files.h"
#include "sys/loaders/text_file.h"

namespace {

// Missing parent folders are created first, and the binary stream writes CR LF pairs to disk
// untouched so that the loader has them to translate.
void write_file(const std::string& relative_path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(relative_path).parent_path());
  std::ofstream(relative_path, std::ios::binary) << bytes;
}

// Whether a block came back, and its text up to the NUL.
struct ReadResult {
  bool found = false;
  std::string text;
};

// The block is copied up to its first NUL before it is freed, so no caller keeps loader memory; a
// null block leaves found false and text empty.
ReadResult read(const char* name) {
  ReadResult result;
  char* block = read_text_file(name);
  if (block == nullptr) return result;
  result.found = true;
  result.text = block;
  free_text_file(block);
  return result;
}

}  // namespace

TEST(PathInWorkingDirectory, TurnsBackslashesIntoDirectories) {
  ScopedWorkDir dir;
  EXPECT_EQ(path_in_working_directory("shaders\\sunspotsPass1.fs"),
            std::filesystem::current_path() / "shaders" / "sunspotsPass1.fs");
}

TEST(ReadTextFile, TranslatesLineEndsLikeATextModeStream) {
  ScopedWorkDir dir;
  struct Case {
    const char* content;
    const char* expected;
  };
  // Only the two-byte CR LF pair shrinks: "\r\r\n" keeps its first CR and turns the pair into LF,
  // so the block holds two characters plus the NUL.
  const Case cases[] = {
      {"a\r\nb\r\n", "a\nb\n"},
      {"void main() {}\r\n", "void main() {}\n"},
      {"lone\rcr\n", "lone\rcr\n"},  // only the pair is translated
      {"\r\r\n", "\r\n"},
      {"ends with cr\r", "ends with cr\r"},
      {"", ""},  // empty file: a block of just the NUL
  };
  for (const Case& c : cases) {
    write_file("shaders/case.fs", c.content);
    char* block = read_text_file("shaders\\case.fs");
    ASSERT_NE(block, nullptr) << c.content;
    const std::size_t length = std::strlen(c.expected);
    EXPECT_EQ(std::string(block, length), c.expected);
    EXPECT_EQ(block[length], '\0') << "block is the translated length + 1";
    free_text_file(block);
  }
}

TEST(TextFromBytes, BlockIsExactlyTheTranslatedLengthPlusOne) {
  const unsigned char bytes[] = {'x', '\r', '\n', 'y', '\r', '\n'};
  char* block = text_from_bytes(bytes, sizeof bytes);
  ASSERT_NE(block, nullptr);
  EXPECT_STREQ(block, "x\ny\n");
  free_text_file(block);
}

TEST(ReadTextFile, MissingFileWithoutEmbeddedCopyYieldsNone) {
  ScopedWorkDir dir;
  EXPECT_EQ(embedded_file_id("shaders\\nothing.fs"), 0);
  EXPECT_FALSE(read("shaders\\nothing.fs").found);
  EXPECT_FALSE(read("").found);  // the working directory itself is no text file
}

// The file below the working directory wins over the copy in the executable, so
// that editing shaders/ changes what runs.
TEST(ReadTextFile, FileBeforeEmbeddedCopy) {
  ScopedWorkDir dir;
  write_file("shaders/bloom.fs", "// edited\r\n");
  EXPECT_EQ(read("shaders\\bloom.fs").text, "// edited\n");
}

TEST(ReadTextFile, EmbeddedCopyWhenTheFileIsMissing) {
  ResourceBytes embedded;
  if (!find_resource("FSHADER", embedded_file_id("shaders\\bloom.fs"), &embedded)) {
    GTEST_SKIP() << "shaders/bloom.fs was not there to embed at configure time";
  }
  ScopedWorkDir dir;  // empty: no shaders folder
  const ReadResult result = read("shaders\\bloom.fs");
  ASSERT_TRUE(result.found);
  // The expected text is the embedded bytes put through the same translation, so the comparison
  // holds whatever line ends they carry.
  char* expected = text_from_bytes(embedded.data, embedded.size);
  EXPECT_EQ(result.text, expected);
  free_text_file(expected);
}
