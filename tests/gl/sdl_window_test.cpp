// The SDL backend's window, on the off-screen driver: what it does to the screen
// saver, checked through SDL itself.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gl_window.h"
#include "platform/video.h"

namespace {

class SdlWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // As a user who allows the screen saver would start it: SDL then leaves it on.
    setenv("SDL_VIDEO_ALLOW_SCREENSAVER", "1", 1);
    ASSERT_TRUE(video_init(true)) << platform_last_error();
  }
  static void TearDownTestSuite() { video_quit(); }
};

TEST_F(SdlWindow, ScreenSaverIsOffWhileTheWindowIsUp) {
  SDL_EnableScreenSaver();
  ASSERT_TRUE(SDL_IsScreenSaverEnabled());
  GlWindowDesc desc;
  desc.title = "test";
  GlWindow* window = gl_window_create(desc);
  ASSERT_NE(window, nullptr) << platform_last_error();
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  gl_window_destroy(window);
}

}  // namespace
