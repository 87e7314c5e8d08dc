// A headless GL context for tests: one hidden window per test program, the entry
// points resolved. Tests derive from GlTest; the context is current on the main thread.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sys/gl_entry_points.h"

struct GlWindow;

class GlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;  // resets the GL state a test is likely to touch

  // The default framebuffer's pixels (RGBA, bottom row first, as GL reads them).
  static std::vector<unsigned char> read_pixels(int x, int y, int width, int height);

  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;
  static GlWindow* window_;
};

// A fresh temporary directory, made the working directory for the test's duration
// (the log and the shader files are found relative to it). Restores on destruction.
class ScopedWorkDir {
 public:
  ScopedWorkDir();
  ~ScopedWorkDir();
  const std::string& path() const { return path_; }
  std::string read_file(const std::string& name) const;

 private:
  std::string previous_;
  std::string path_;
};
