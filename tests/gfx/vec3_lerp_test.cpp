/*
 * Pins the arithmetic of the small vector helpers. lerp_vec3 gives points on the line through a
 * and b for any t, with no clamp, and its output may alias either input. set_vec3 and copy_vec3
 * write every component. sin_f and sqrt_f equal the double-precision library result rounded to
 * float.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "gfx/vec.h"

namespace {

struct LerpCase {
  float t;
  Vec3 expected;
};

// a = (1, -2, 4), b = (3, 2, -4): each t checked component by component.
const LerpCase kLerpCases[] = {
    {0.0f, {1.0f, -2.0f, 4.0f}},     // a
    {1.0f, {3.0f, 2.0f, -4.0f}},     // b
    {0.5f, {2.0f, 0.0f, 0.0f}},      // midpoint
    {2.0f, {5.0f, 6.0f, -12.0f}},    // 2b - a: not clamped
    {-1.0f, {-1.0f, -6.0f, 12.0f}},  // extrapolates backwards too
};

}  // namespace

TEST(Vec3Lerp, InterpolatesAndExtrapolatesWithoutClamping) {
  const Vec3 a{1.0f, -2.0f, 4.0f};
  const Vec3 b{3.0f, 2.0f, -4.0f};
  // Taking y as an example: -2 + t * (2 - (-2)), so t = 2 gives 6, t = -1 gives -6 and t = 0.5
  // gives 0.
  for (const LerpCase& c : kLerpCases) {
    Vec3 out{};
    lerp_vec3(a, b, &out, c.t);
    EXPECT_FLOAT_EQ(out.x, c.expected.x) << "t = " << c.t;
    EXPECT_FLOAT_EQ(out.y, c.expected.y) << "t = " << c.t;
    EXPECT_FLOAT_EQ(out.z, c.expected.z) << "t = " << c.t;
  }
}

TEST(Vec3Lerp, OutputMayBeEitherInput) {
  const Vec3 a0{1.0f, -2.0f, 4.0f};
  const Vec3 b0{3.0f, 2.0f, -4.0f};
  Vec3 a = a0;
  // Every expected value comes from the untouched a0 and b0, so a component read after an earlier
  // one was overwritten would show as a mismatch.
  lerp_vec3(a, b0, &a, 2.0f);
  EXPECT_FLOAT_EQ(a.x, 5.0f);
  EXPECT_FLOAT_EQ(a.y, 6.0f);
  EXPECT_FLOAT_EQ(a.z, -12.0f);
  Vec3 b = b0;
  lerp_vec3(a0, b, &b, 0.5f);
  EXPECT_FLOAT_EQ(b.x, 2.0f);
  EXPECT_FLOAT_EQ(b.y, 0.0f);
  EXPECT_FLOAT_EQ(b.z, 0.0f);
}

TEST(Vec3Helpers, SetAndCopyWriteAllThreeComponents) {
  Vec3 v{9.0f, 9.0f, 9.0f};
  set_vec3(&v, 1.5f, -2.5f, 3.5f);
  Vec3 w{};
  copy_vec3(&w, v);
  EXPECT_EQ(w.x, 1.5f);
  EXPECT_EQ(w.y, -2.5f);
  EXPECT_EQ(w.z, 3.5f);
}

TEST(FloatMath, RoundsTheDoubleResultToFloat) {
  // Large arguments are where a float-only sine would drift from the double one.
  for (float x : {0.0f, 0.5f, 3.14159274f, 100.0f, 12345.678f, -7.25f}) {
    EXPECT_EQ(sin_f(x), static_cast<float>(std::sin(static_cast<double>(x)))) << x;
  }
  EXPECT_EQ(sqrt_f(2.0f), static_cast<float>(std::sqrt(2.0)));
  EXPECT_EQ(sqrt_f(0.0f), 0.0f);
  EXPECT_TRUE(std::isnan(sqrt_f(-1.0f)));
}
