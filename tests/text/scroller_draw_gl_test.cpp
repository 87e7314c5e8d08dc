// The scroller's layout in its buffers, where a draw puts the message for a time,
// and the GL state the pass leaves.
#include <cmath>
#include <cstring>
#include <string>

#include "platform/gl_proc.h"
#include "text/scroller.h"
#include "text/scroller_message.h"
#include "text/text_gl_fixture.h"
#include "text/text_layout.h"

class ScrollerDrawGlTest : public TextGlTest {
 protected:
  static void SetUpTestSuite() {
    TextGlTest::SetUpTestSuite();
    scroller_ = create_scroller(font());
  }
  static Scroller* scroller() { return scroller_; }
  static Scroller* scroller_;
  // Draws twice at t: the first draw stores the offset for t, the second shows it.
  static Lit shown_at(float t) {
    set_demo_view();
    draw_scroller(scroller(), t);
    set_demo_view();
    draw_scroller(scroller(), t);
    return lit_area();
  }
  static std::vector<Vec3> buffer_positions(const Scroller& s) {
    auto get = reinterpret_cast<PFNGLGETBUFFERSUBDATAARBPROC>(
        gl_proc_address("glGetBufferSubDataARB", "GL_ARB_vertex_buffer_object"));
    std::vector<Vec3> out(static_cast<size_t>(s.positions.count));
    glBindBufferARB(GL_ARRAY_BUFFER, s.position_buffer);
    get(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptrARB>(out.size() * sizeof(Vec3)), out.data());
    glBindBufferARB(GL_ARRAY_BUFFER, 0);
    return out;
  }
};

Scroller* ScrollerDrawGlTest::scroller_ = nullptr;

TEST_F(ScrollerDrawGlTest, LaysTheMessageOutOnceIntoStaticBuffers) {
  const Scroller& s = *scroller();
  ASSERT_EQ(s.positions.count, 6652);
  ASSERT_EQ(s.tex_coords.count, 6652);
  EXPECT_EQ(s.scroll_offset, 1000.0f);
  // The uploaded positions are the layout's, quad by quad, at z = 0.75.
  const std::vector<Vec3> uploaded = buffer_positions(s);
  ASSERT_EQ(uploaded.size(), 6652u);
  EXPECT_EQ(std::memcmp(uploaded.data(), s.positions.items, uploaded.size() * sizeof(Vec3)), 0);
  const char* m = scroller_message();
  float pen = 0.0f;
  for (int i = 0; i < kScrollerMessageLength; ++i) {
    const GlyphQuad q = layout_glyph(find_glyph(*font(), m[i]), pen, 1.0f, Vec3{0, 0, 0.75f});
    ASSERT_EQ(std::memcmp(q.vertices, &s.positions.items[i * 4], sizeof q.vertices), 0) << i;
    ASSERT_EQ(std::memcmp(q.tex_coords, &s.tex_coords.items[i * 4], sizeof q.tex_coords), 0) << i;
    pen += glyph_advance(find_glyph(*font(), m[i]), 1.0f);
  }
  EXPECT_EQ(pen, 66.5234375f);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A message longer than the arrays' 25000 characters is cut at whole characters,
// never written past them; an empty one draws nothing.
TEST_F(ScrollerDrawGlTest, OverlongAndEmptyMessagesStayInsideTheArrays) {
  const std::string longest(30000, 'A');
  Scroller* s = create_scroller_for(font(), longest.c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->positions.count, 100000);
  EXPECT_EQ(s->tex_coords.count, 100000);
  Scroller* empty = create_scroller_for(font(), "");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->positions.count, 0);
  set_demo_view();
  draw_scroller(empty, 85.0f);
  draw_scroller(empty, 85.0f);
  EXPECT_FALSE(lit_area().any);
  EXPECT_EQ(create_scroller(nullptr), nullptr);
  draw_scroller(nullptr, 85.0f);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The first draw uses the offset of 1000 and shows nothing.
TEST_F(ScrollerDrawGlTest, FirstDrawShowsNothing) {
  Scroller* s = create_scroller(font());
  set_demo_view();
  draw_scroller(s, 85.0f);
  EXPECT_FALSE(lit_area().any);
  EXPECT_EQ(s->scroll_offset, 0.0f);  // stored for the next draw
}

// After a draw at t = 85 the next draw starts the message at the view axis, in a
// band 70 to 92 percent of the way from the centre to the bottom edge.
TEST_F(ScrollerDrawGlTest, MessageStartsAtTheViewAxisAtEightyFiveSeconds) {
  const Lit lit = shown_at(85.0f);
  ASSERT_TRUE(lit.any);
  EXPECT_GE(lit.left, kWidth / 2);
  EXPECT_LE(lit.left, kWidth / 2 + 6);
  EXPECT_EQ(lit.right, kWidth - 1);  // the rest of the message runs off to the right
  const double half = kHeight / 2.0;
  EXPECT_GE(lit.top, half + 0.68 * half);
  EXPECT_LE(lit.bottom, half + 0.93 * half);
}

// The offset depends on the time alone: a jump in time moves the message straight
// to its place, whatever was drawn before.
TEST_F(ScrollerDrawGlTest, JumpsInTimeMoveTheMessageAtOnce) {
  const Lit before = shown_at(84.0f);  // 0.2 units right of the axis
  const Lit later = shown_at(300.0f);
  const Lit back = shown_at(84.0f);
  ASSERT_TRUE(before.any && later.any && back.any);
  EXPECT_NEAR(before.left - kWidth / 2, 0.2 * 320 / (3.25 * std::tan(M_PI / 12) * 4 / 3), 3);
  EXPECT_LT(later.left, 10);  // the message fills the width
  EXPECT_EQ(later.right, kWidth - 1);
  EXPECT_EQ(back.left, before.left);
  EXPECT_EQ(back.count, before.count);
  EXPECT_FALSE(shown_at(430.0f).any);  // the whole message has gone
}

// Drawn over everything: depth testing is off while it draws and on afterwards.
// It leaves texturing and blending on, the colour white, the client arrays off and
// the matrix stacks as they were.
TEST_F(ScrollerDrawGlTest, DrawsOverTheSceneAndLeavesItsStateBehind) {
  set_demo_view();
  glDisable(GL_BLEND);
  glDisable(GL_LIGHTING);
  glColor4f(0, 0, 0, 1);
  glBegin(GL_QUADS);  // a black wall right in front of the viewer
  glVertex3f(-100, -100, -1.5f);
  glVertex3f(100, -100, -1.5f);
  glVertex3f(100, 100, -1.5f);
  glVertex3f(-100, 100, -1.5f);
  glEnd();
  glDisable(GL_TEXTURE_2D);
  glEnableClientState(GL_NORMAL_ARRAY);
  glMatrixMode(GL_PROJECTION);
  const TextGlState earlier = TextGlState::read();
  Scroller* s = scroller();
  draw_scroller(s, 85.0f);
  draw_scroller(s, 85.0f);
  const TextGlState after = TextGlState::read();
  EXPECT_TRUE(lit_area().any);
  EXPECT_TRUE(after.depth_test);
  EXPECT_TRUE(after.texture_2d);
  EXPECT_TRUE(after.blend);
  EXPECT_FALSE(after.vertex_array);
  EXPECT_FALSE(after.tex_coord_array);
  EXPECT_FALSE(after.normal_array);
  EXPECT_EQ(after.matrix_mode, GL_MODELVIEW);
  EXPECT_EQ(after.modelview_depth, earlier.modelview_depth);
  EXPECT_EQ(after.projection_depth, earlier.projection_depth);
  EXPECT_EQ(after.array_buffer, static_cast<int>(s->position_buffer));
  for (float c : after.colour) EXPECT_EQ(c, 1.0f);
  glBindBufferARB(GL_ARRAY_BUFFER, 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
