// The generator writes the same bytes on every run, and they are the bytes the build
// embedded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "xm_reader.h"

namespace {

TEST(SoundtrackGenerator, WritesTheSameBytesOnEveryRun) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kelvaron-soundtrack-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::vector<std::vector<uint8_t>> runs;
  for (const char* name : {"a.xm", "b.xm"}) {
    const std::string out = (dir / name).string();
    ASSERT_EQ(std::system((std::string(KELVARON_SOUNDTRACK_GENERATOR) + " " + out + " >/dev/null").c_str()),
              0);
    runs.push_back(read_binary_file(out));
  }
  std::filesystem::remove_all(dir);
  ASSERT_GT(runs[0].size(), 100000u);
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_EQ(runs[0], read_binary_file(KELVARON_SOUNDTRACK_XM));
}

}  // namespace
