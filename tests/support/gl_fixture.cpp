/*
 * Keeps one hidden GL window for the test program, shared by every GlTest suite, and resets the
 * common GL state before each test. Also provides ScopedWorkDir, which makes a fresh temporary
 * directory the working directory and restores the previous one afterwards.
 */
#include "support/gl_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/gl_window.h"
#include "platform/video.h"

GlWindow* GlTest::window_ = nullptr;

void GlTest::SetUpTestSuite() {
  // Each derived suite calls this. After the first, the window already exists and is reused,
  // unless an earlier teardown cleared the pointer.
  if (window_ != nullptr) return;
  ASSERT_TRUE(video_init(true)) << platform_last_error();
  GlWindowDesc desc;
  desc.width = kWidth;
  desc.height = kHeight;
  desc.hidden = true;
  desc.title = "test";
  window_ = gl_window_create(desc);
  ASSERT_NE(window_, nullptr) << platform_last_error();
  ASSERT_EQ(load_gl_extensions(), 1);
}

void GlTest::TearDownTestSuite() {
  gl_window_destroy(window_);
  window_ = nullptr;
}

void GlTest::SetUp() {
  ASSERT_NE(window_, nullptr);
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
  glUseProgram(0);
  glActiveTextureARB(GL_TEXTURE0_ARB);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);
  glColor4f(1, 1, 1, 1);
  glViewport(0, 0, kWidth, kHeight);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Drains every pending error flag, so a test's glGetError check sees only errors raised by its
  // own calls.
  while (glGetError() != GL_NO_ERROR) {
  }
}

std::vector<unsigned char> GlTest::read_pixels(int x, int y, int width, int height) {
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
  // Rows are read with no padding, matching the width * height * 4 size of the vector.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

ScopedWorkDir::ScopedWorkDir() {
  namespace fs = std::filesystem;
  previous_ = fs::current_path().string();
  std::string pattern = (fs::temp_directory_path() / "kelvaron-test-XXXXXX").string();
  // mkdtemp replaces the Xs in place, which is why the pattern is a mutable string.
  path_ = mkdtemp(pattern.data());
  fs::current_path(path_);
}

ScopedWorkDir::~ScopedWorkDir() {
  namespace fs = std::filesystem;
  fs::current_path(previous_);
  std::error_code ignored;
  // The error_code overload does not throw, so a failed removal cannot escape the destructor.
  fs::remove_all(path_, ignored);
}

std::string ScopedWorkDir::read_file(const std::string& name) const {
  std::ifstream in(std::filesystem::path(path_) / name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
