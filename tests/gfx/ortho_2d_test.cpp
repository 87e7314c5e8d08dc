#include <array>

#include "gfx/immediate.h"
#include "support/gl_fixture.h"

class Ortho2dTest : public GlTest {
 protected:
  using Matrix = std::array<GLfloat, 16>;

  static Matrix matrix(GLenum which) {
    Matrix m{};
    glGetFloatv(which, m.data());
    return m;
  }
  static GLint integer(GLenum which) {
    GLint value = 0;
    glGetIntegerv(which, &value);
    return value;
  }
  // Whether the window pixel (x, y), counted from the top-left, was drawn white.
  static bool lit(int x, int y_from_top) { return read_pixels(x, kHeight - 1 - y_from_top, 1, 1)[0] == 255; }
};

// One unit is one pixel with the origin at the top-left: the unit squares at (0, 0)
// and at (639, 479) .. (640, 480) land on the top-left and bottom-right pixels.
TEST_F(Ortho2dTest, MapsPixelCoordinatesTopLeftDown) {
  push_ortho_2d(kWidth, kHeight);
  glColor3f(1, 1, 1);
  glRectf(0, 0, 1, 1);
  glRectf(639, 479, 640, 480);
  pop_ortho_2d();
  EXPECT_TRUE(lit(0, 0));
  EXPECT_TRUE(lit(639, 479));
  EXPECT_FALSE(lit(1, 1));
  EXPECT_FALSE(lit(0, 479));  // y grows downwards, not up
  EXPECT_FALSE(lit(638, 478));
}

TEST_F(Ortho2dTest, PopRestoresBothStacksAndLeavesModelviewCurrent) {
  glMatrixMode(GL_PROJECTION);
  gluPerspective(30.0, 4.0 / 3.0, 1.0, 10000.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();  // a caller already one level deep
  glTranslatef(1, 2, 3);
  glMatrixMode(GL_TEXTURE);  // whatever mode was current before
  const Matrix projection = matrix(GL_PROJECTION_MATRIX);
  const Matrix modelview = matrix(GL_MODELVIEW_MATRIX);
  const GLint projection_depth = integer(GL_PROJECTION_STACK_DEPTH);
  const GLint modelview_depth = integer(GL_MODELVIEW_STACK_DEPTH);

  push_ortho_2d(512, 512);
  EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
  EXPECT_EQ(integer(GL_PROJECTION_STACK_DEPTH), projection_depth + 1);
  EXPECT_EQ(integer(GL_MODELVIEW_STACK_DEPTH), modelview_depth + 1);
  EXPECT_EQ(matrix(GL_MODELVIEW_MATRIX)[12], 0.0f);  // identity, not the caller's
  pop_ortho_2d();

  EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
  EXPECT_EQ(integer(GL_PROJECTION_STACK_DEPTH), projection_depth);
  EXPECT_EQ(integer(GL_MODELVIEW_STACK_DEPTH), modelview_depth);
  EXPECT_EQ(matrix(GL_PROJECTION_MATRIX), projection);
  EXPECT_EQ(matrix(GL_MODELVIEW_MATRIX), modelview);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  glPopMatrix();
}
