#include <vector>

#include "intro/intro.h"
#include "platform/clock.h"
#include "support/gl_fixture.h"

namespace {
struct Recorder {
  std::vector<int> values;
  uint32_t advance_ms = 0;  // the virtual clock moves this much per report
};

void record(void* user, int32_t p) {
  auto* r = static_cast<Recorder*>(user);
  r->values.push_back(p);
  clock_advance_virtual(r->advance_ms);
}

DisplaySettings settings(int w, int h, int widescreen) {
  DisplaySettings s;
  s.width = w;
  s.height = h;
  s.widescreen = widescreen;
  s.aspect = 1024.0f / 768.0f;
  s.framebuffer_width = s.framebuffer_height = 512;
  return s;
}

float projection_aspect() {
  GLfloat m[16];
  glGetFloatv(GL_PROJECTION_MATRIX, m);
  return m[5] / m[0];
}
}  // namespace

class IntroFrameTest : public GlTest {
 protected:
  void TearDown() override { clock_use_real(); }
};

TEST_F(IntroFrameTest, ReportsProgressAndSetsTheState) {
  clock_use_virtual(1000);
  Recorder r;
  DisplaySettings s = settings(640, 480, 0);
  ASSERT_EQ(intro_init(0, LoadingProgress{&r, &record}, &s), 1);
  EXPECT_EQ(r.values, (std::vector<int>{0, 50, 60, 100, 200}));
  EXPECT_FLOAT_EQ(projection_aspect(), 1.3333334f);
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_PROJECTION);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  GLint func = 0;
  glGetIntegerv(GL_DEPTH_FUNC, &func);
  EXPECT_EQ(func, GL_LEQUAL);
}

TEST_F(IntroFrameTest, WidescreenUsesSixteenTenthsWhateverTheSize) {
  Recorder r;
  DisplaySettings s = settings(640, 480, 1);
  intro_init(0, LoadingProgress{&r, &record}, &s);
  EXPECT_FLOAT_EQ(projection_aspect(), 1.6f);
}

TEST_F(IntroFrameTest, ZeroHeightIsRaisedToOne) {
  Recorder r;
  DisplaySettings s = settings(640, 0, 0);
  intro_init(0, LoadingProgress{&r, &record}, &s);
  EXPECT_EQ(s.height, 1);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[3], 1);
}

TEST_F(IntroFrameTest, DemoTimeIncludesLoadingAndTheFrameClearsToBlack) {
  clock_use_virtual(5000);
  Recorder r;
  r.advance_ms = 100;  // every report after the clock starts adds loading time
  DisplaySettings s = settings(kWidth, kHeight, 0);
  intro_init(0, LoadingProgress{&r, &record}, &s);
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glClearColor(0, 0, 0, 0);
  EXPECT_EQ(intro_frame(), 0);
  // The clock started after the report of 50: the reports of 50, 60, 100 and 200
  // each advanced it by 100 ms, but 50's advance came before the start.
  EXPECT_FLOAT_EQ(intro_time(), 0.3f);
  // The frame replaces the white fill: the scene (a small far sun before a dark sky
  // at this time) is drawn over the cleared picture.
  const auto px = read_pixels(0, 0, kWidth, kHeight);
  double total = 0.0;
  for (size_t i = 0; i < px.size(); i += 4) total += px[i] + px[i + 1] + px[i + 2];
  EXPECT_LT(total / (3.0 * kWidth * kHeight), 60.0);
}
