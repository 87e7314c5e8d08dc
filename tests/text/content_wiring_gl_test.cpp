// The director's content: the text objects are built before the scene, and the
// scroller is drawn over the scene's frame.
#include <algorithm>
#include <string>
#include <vector>

#include "intro/intro.h"
#include "platform/clock.h"
#include "support/gl_fixture.h"
#include "support/log_capture.h"

namespace {

DisplaySettings settings() {
  DisplaySettings s;
  s.width = 640;  // the test window's size
  s.height = 480;
  s.aspect = 4.0f / 3.0f;
  s.framebuffer_width = s.framebuffer_height = 256;
  return s;
}

}  // namespace

class ContentWiringGlTest : public GlTest {
 protected:
  void TearDown() override { clock_use_real(); }
};

TEST_F(ContentWiringGlTest, ScrollerIsBuiltBeforeTheScene) {
  ScopedWorkDir dir;
  ScopedLog log;
  DisplaySettings s = settings();
  ASSERT_EQ(intro_init(0, LoadingProgress{}, &s), 1);
  const std::vector<std::string> lines = log.lines();
  const auto scroller = std::find(lines.begin(), lines.end(), "* INIT SCROLLER");
  ASSERT_NE(scroller, lines.end());
  ASSERT_NE(scroller + 1, lines.end());
  EXPECT_EQ(*(scroller + 1), "* INIT PLANETS");  // font, credits and scroller log nothing else
}

// The first frame after set-up draws the scroller far outside the view; the next one
// at the same time draws it in its band near the bottom, over whatever the scene put
// there. Elsewhere the two frames agree.
TEST_F(ContentWiringGlTest, SecondFrameShowsTheScrollerOverTheScene) {
  clock_use_virtual(0);
  DisplaySettings s = settings();
  ASSERT_EQ(intro_init(0, LoadingProgress{}, &s), 1);
  clock_set_virtual(86000);
  intro_frame();
  const std::vector<unsigned char> first = read_pixels(0, 0, kWidth, kHeight);
  intro_frame();
  const std::vector<unsigned char> second = read_pixels(0, 0, kWidth, kHeight);
  int band = 0;
  int elsewhere = 0;
  for (int row = 0; row < kHeight; ++row) {
    const int y = kHeight - 1 - row;  // from the top
    for (int x = 0; x < kWidth; ++x) {
      const size_t i = (static_cast<size_t>(row) * kWidth + x) * 4;
      const bool brighter = second[i] > first[i] + 40 && second[i + 1] > first[i + 1] + 40;
      if (!brighter) continue;
      if (y >= 400 && y <= 465) {
        ++band;
      } else {
        ++elsewhere;
      }
    }
  }
  EXPECT_GT(band, 2000);
  EXPECT_LT(elsewhere, 200);
}
