// Drawing the credits: what shows on screen at a time, where, and the GL state the
// pass leaves for the rest of the frame.
#include "text/credits_roll.h"
#include "text/text_gl_fixture.h"

class CreditsDrawGlTest : public TextGlTest {
 protected:
  static void SetUpTestSuite() {
    TextGlTest::SetUpTestSuite();
    roll_ = create_credits_roll(font());
  }
  static CreditsRoll* roll() { return roll_; }
  static CreditsRoll* roll_;
  static Lit draw_at(float t) {
    set_demo_view();
    draw_credits(roll(), t);
    return lit_area();
  }
};

CreditsRoll* CreditsDrawGlTest::roll_ = nullptr;

TEST_F(CreditsDrawGlTest, DrawsOnlyLinesInTheirSlotsAndInFrontOfTheViewer) {
  struct Case {
    float t;
    bool visible;
  };
  // Before the title, in the title's first 11/60 (still behind the near plane), in a
  // gap between greetings and after the last line, nothing shows.
  for (Case c : {Case{3.9f, false}, Case{4.0f, false}, Case{4.6f, false}, Case{4.8f, true}, Case{6.0f, true},
                 Case{24.3f, true}, Case{24.75f, false}, Case{42.8f, true}, Case{43.2f, false}}) {
    EXPECT_EQ(draw_at(c.t).any, c.visible) << "t = " << c.t;
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Mid-slot the title is centred on the view axis, on the screen's middle row, and
// half faded; further into its slot it is smaller and fainter.
TEST_F(CreditsDrawGlTest, TitleIsCentredAndShrinksAsItFliesAway) {
  const Lit mid = draw_at(6.0f);
  ASSERT_TRUE(mid.any);
  EXPECT_NEAR((mid.left + mid.right) / 2.0, kWidth / 2.0, 4.0);
  EXPECT_GT(mid.top, kHeight / 2 - 2);  // hangs below the line at y = 0
  EXPECT_LT(mid.bottom, kHeight / 2 + 100);
  const std::vector<unsigned char> px = read_pixels(0, 0, kWidth, kHeight);
  int brightest = 0;
  for (std::size_t i = 0; i < px.size(); i += 4) brightest = std::max<int>(brightest, px[i]);
  EXPECT_NEAR(brightest, 128, 8);  // white face at alpha 0.5, added to black

  const Lit late = draw_at(7.5f);
  ASSERT_TRUE(late.any);
  EXPECT_LT(late.right - late.left, (mid.right - mid.left) / 2);
  EXPECT_NEAR((late.left + late.right) / 2.0, kWidth / 2.0, 4.0);
}

// A nearer surface hides the line where it lies in front of it.
TEST_F(CreditsDrawGlTest, DepthTestAsTheSceneLeftItHidesTheLineBehindABody) {
  set_demo_view();
  glDisable(GL_BLEND);
  glDisable(GL_LIGHTING);  // an earlier draw left it on; the wall is plain black
  glColor4f(0, 0, 0, 1);
  glBegin(GL_QUADS);  // a black wall at z = -10 over the left half of the view
  glVertex3f(-100, -100, -10);
  glVertex3f(0, -100, -10);
  glVertex3f(0, 100, -10);
  glVertex3f(-100, 100, -10);
  glEnd();
  glColor4f(1, 1, 1, 1);
  draw_credits(roll(), 6.0f);  // the title at z = -20, behind the wall
  const Lit lit = lit_area();
  ASSERT_TRUE(lit.any);
  EXPECT_GE(lit.left, kWidth / 2 - 1);
}

TEST_F(CreditsDrawGlTest, LeavesBlendingOffLightingOnAndTheMatrixRestored) {
  set_demo_view();
  glEnable(GL_BLEND);
  glDisable(GL_LIGHTING);
  glEnable(GL_TEXTURE_2D);
  glTranslatef(1, 2, 3);
  GLfloat before[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, before);
  const TextGlState earlier = TextGlState::read();
  draw_credits(roll(), 6.0f);
  const TextGlState after = TextGlState::read();
  EXPECT_FALSE(after.blend);
  EXPECT_TRUE(after.lighting);
  EXPECT_FALSE(after.texture_2d);
  EXPECT_TRUE(after.depth_test);
  EXPECT_EQ(after.modelview_depth, earlier.modelview_depth);
  EXPECT_EQ(after.matrix_mode, GL_MODELVIEW);
  for (float c : after.colour) EXPECT_EQ(c, 1.0f);
  GLfloat now[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, now);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(now[i], before[i]);
  glDisable(GL_LIGHTING);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(CreditsDrawGlTest, NullRollDrawsNothingAndTouchesNothing) {
  set_demo_view();
  const TextGlState earlier = TextGlState::read();
  draw_credits(nullptr, 6.0f);
  const TextGlState after = TextGlState::read();
  EXPECT_EQ(after.lighting, earlier.lighting);
  EXPECT_FALSE(lit_area().any);
}
