#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include "sys/loaders/embedded_files.h"

// The lookup table and the resource manifest name the same files under the same
// ids; a shader added to one and not the other would silently lose its fallback.
TEST(EmbeddedFiles, TableMatchesTheManifest) {
  std::ifstream manifest(KELVARON_MANIFEST);
  ASSERT_TRUE(manifest.good()) << KELVARON_MANIFEST;
  const std::regex line_pattern(R"(^\s*(\d+)\s+FSHADER\s+"\.\./shaders/([^"]+)\")");
  std::string line;
  int listed = 0;
  while (std::getline(manifest, line)) {
    std::smatch m;
    if (!std::regex_search(line, m, line_pattern)) continue;
    ++listed;
    const std::string name = "shaders\\" + m[2].str();
    EXPECT_EQ(embedded_file_id(name.c_str()), std::stoi(m[1].str())) << name;
  }
  EXPECT_EQ(listed, 13);  // 301 .. 313
}
