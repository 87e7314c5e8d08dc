#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "sys/loaders/embedded_files.h"

// The lookup table and the resource manifest name the same files under the same
// ids; a shader added to one and not the other would silently lose its fallback.
TEST(EmbeddedFiles, TableMatchesTheManifest) {
  std::ifstream manifest(KELVARON_MANIFEST);
  ASSERT_TRUE(manifest.good()) << KELVARON_MANIFEST;
  std::string line;
  int listed = 0;
  while (std::getline(manifest, line)) {
    int id = 0;
    char file[256] = {};
    if (std::sscanf(line.c_str(), " %d FSHADER \"../shaders/%255[^\"]\"", &id, file) != 2) {
      continue;
    }
    ++listed;
    const std::string name = std::string("shaders\\") + file;
    EXPECT_EQ(embedded_file_id(name.c_str()), id) << name;
  }
  EXPECT_EQ(listed, 18);  // 301 .. 318, as many as the table holds
}
