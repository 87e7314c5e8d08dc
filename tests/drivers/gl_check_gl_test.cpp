// The GL error check on a real context: off, it reads nothing and leaves the scene's
// probe unset; on, the first error is reported with the pass it followed (and the log
// keeps it), and later errors do not replace it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/gl_check.h"
#include "scene/pass_probe.h"
#include "support/gl_fixture.h"
#include "support/log_capture.h"

namespace {
using ::testing::HasSubstr;

// A call every GL refuses with GL_INVALID_ENUM: no capability has this name.
void plant_invalid_enum() { glEnable(0x7fff); }

class GlCheckTest : public GlTest {
 protected:
  void TearDown() override {
    gl_check_enable(false);
    while (glGetError() != GL_NO_ERROR) {
    }
  }
};

TEST_F(GlCheckTest, OffReadsNothing) {
  gl_check_enable(false);
  plant_invalid_enum();
  scenePassDone(ScenePass::Bloom);
  EXPECT_TRUE(gl_check_passes("the scroller"));
  EXPECT_FALSE(gl_check_failed());
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM)) << "the flag stays for whoever reads it";
}

TEST_F(GlCheckTest, FirstErrorIsReportedWithItsPass) {
  ScopedWorkDir dir;
  ScopedLog log;
  gl_check_enable(true);
  scenePassDone(ScenePass::Sky);
  EXPECT_FALSE(gl_check_failed()) << "a clean pass passes";

  plant_invalid_enum();
  scenePassDone(ScenePass::Bloom);
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();  // the stack holds only the current matrix: GL_STACK_UNDERFLOW
  EXPECT_FALSE(gl_check_passes("the scroller")) << "a later error still fails its stage";

  ASSERT_TRUE(gl_check_failed());
  EXPECT_THAT(gl_check_report(), HasSubstr("GL error GL_INVALID_ENUM (0x0500) after sun bloom"));
  const std::vector<std::string> lines = log.lines();
  ASSERT_EQ(lines.size(), 1u) << "the first error alone is reported";
  EXPECT_THAT(lines[0], HasSubstr("GL CHECK: GL error GL_INVALID_ENUM (0x0500) after sun bloom"));
}

TEST_F(GlCheckTest, EnablingAgainForgetsAnEarlierFailure) {
  gl_check_enable(true);
  plant_invalid_enum();
  EXPECT_FALSE(gl_check_passes("the set-up"));
  gl_check_enable(true);
  EXPECT_FALSE(gl_check_failed());
  EXPECT_TRUE(gl_check_passes("the set-up"));
}
}  // namespace
