#include "support/gl_fixture.h"
#include "sys/loading_screen.h"

class LoadingScreenTest : public GlTest {
 protected:
  // RGB at (x, y) in window coordinates, origin top left.
  std::vector<unsigned char> draw_and_read(int progress, int x, int y) {
    draw_loading_screen(kWidth, kHeight, progress);
    return read_pixels(x, kHeight - 1 - y, 1, 1);
  }
};

TEST_F(LoadingScreenTest, PaintsBackgroundTroughAndFill) {
  const LoadingBar bar = loading_bar(kWidth, kHeight, 100);
  const int y = bar.top + 4;
  struct Case {
    int progress, x, y;
    unsigned char r, g, b;
  } cases[] = {
      {100, 5, 5, 44, 48, 69},                        // background
      {100, bar.left + 10, y, 176, 208, 240},         // fill
      {100, bar.trough_right - 10, y, 48, 80, 112},   // trough beyond the fill
      {0, bar.left + 10, y, 48, 80, 112},             // progress 0: no fill at all
      {200, bar.trough_right - 3, y, 176, 208, 240},  // 200: fill over the whole trough
      {100, bar.left, y, 0, 0, 0},                    // the pen's outline
  };
  for (const Case& k : cases) {
    auto px = draw_and_read(k.progress, k.x, k.y);
    EXPECT_EQ(px[0], k.r) << k.progress << " at " << k.x << "," << k.y;
    EXPECT_EQ(px[1], k.g) << k.progress << " at " << k.x << "," << k.y;
    EXPECT_EQ(px[2], k.b) << k.progress << " at " << k.x << "," << k.y;
  }
}

TEST_F(LoadingScreenTest, WritesTheWaitingTextInWhiteInsideItsBox) {
  draw_loading_screen(kWidth, kHeight, 50);
  const int x0 = (kWidth - 318) >> 1, y0 = (kHeight - 38) >> 1;
  auto box = read_pixels(x0, kHeight - y0 - 44, 318, 44);
  int white = 0;
  for (size_t i = 0; i < box.size(); i += 4) white += box[i] > 200 && box[i + 2] > 200;
  EXPECT_GT(white, 500);
  auto outside = read_pixels(0, 0, kWidth, 40);  // the bottom strip has no text
  for (size_t i = 0; i < outside.size(); i += 4) ASSERT_LT(outside[i], 200);
}
