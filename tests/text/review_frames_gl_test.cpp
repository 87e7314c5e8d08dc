// Frames to look at, not to check: with KELVARON_REVIEW_DIR set, writes PNGs of the
// title, a credit, a greeting and the scroller over black, as the demo would show
// them at those times. Skipped otherwise.
#include <stb_image_write.h>

#include <cstdlib>
#include <string>

#include "text/credits_roll.h"
#include "text/scroller.h"
#include "text/text_gl_fixture.h"

class ReviewFramesGlTest : public TextGlTest {};

TEST_F(ReviewFramesGlTest, WritesFramesWhenAsked) {
  const char* dir = std::getenv("KELVARON_REVIEW_DIR");
  if (dir == nullptr) GTEST_SKIP() << "set KELVARON_REVIEW_DIR to write the frames";
  CreditsRoll* roll = create_credits_roll(font());
  Scroller* scroller = create_scroller(font());
  for (float t : {5.2f, 9.5f, 21.0f, 26.2f, 42.5f, 86.0f}) {
    set_demo_view();
    draw_scroller(scroller, t);  // stores the offset for t
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    draw_credits(roll, t);
    draw_scroller(scroller, t);
    std::vector<unsigned char> px = read_pixels(0, 0, kWidth, kHeight);
    const std::string name =
        std::string(dir) + "/text-" + std::to_string(static_cast<int>(t * 10)) + ".png";
    stbi_flip_vertically_on_write(1);
    ASSERT_NE(stbi_write_png(name.c_str(), kWidth, kHeight, 4, px.data(), kWidth * 4), 0) << name;
  }
}
