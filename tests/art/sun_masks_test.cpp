// The sun layer's inputs: the two cloud masks and the fire ramp.
#include "sun_masks.h"

#include <gtest/gtest.h>

#include "image_checks.h"

namespace {

// The id is passed to cloud_mask together with share, the wanted fraction of white.
struct MaskCase {
  int id;
  float share;
};

// Makes gtest print a parameter as its id alone.
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.id; }

class CloudMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(CloudMask, IsGreyOpaqueAndMostlyPureBlackOrWhite) {
  art::Image mask = art::cloud_mask(GetParam().share, GetParam().id);
  ASSERT_EQ(mask.width, 512);
  ASSERT_EQ(mask.height, 512);
  ASSERT_EQ(mask.channels, 4);
  std::size_t pure = 0, n = std::size_t(512) * 512;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t* px = &mask.pixels[i * 4];
    ASSERT_EQ(px[0], px[1]);
    ASSERT_EQ(px[1], px[2]);
    ASSERT_EQ(px[3], 255);
    // A pixel counts as pure when its grey is within 8 of black or white. Of the 262,144 pixels,
    // at least 209,716 must be pure and at least 1,311 must not be.
    pure += px[0] <= 8 || px[0] >= 247;
  }
  EXPECT_GT(double(pure) / double(n), 0.8);
  EXPECT_LT(double(pure) / double(n), 0.995) << "edges should be soft, not hard steps";
}

TEST_P(CloudMask, HasItsShareOfWhite) {
  art::Image mask = art::cloud_mask(GetParam().share, GetParam().id);
  EXPECT_NEAR(art::white_share(mask), GetParam().share, 0.03);
}

TEST_P(CloudMask, TilesWithoutASeam) {
  art::Image mask = art::cloud_mask(GetParam().share, GetParam().id);
  for (bool horizontal : {true, false}) {
    auto seam = art_checks::seam_steps(mask, horizontal);
    // The +1 keeps the bound above zero when the inside measure is zero.
    EXPECT_LT(seam.across, 2.0 * seam.inside + 1.0) << (horizontal ? "left-right" : "top-bottom");
  }
}

// The name generator makes the test names end in PNG_171 and PNG_172.
INSTANTIATE_TEST_SUITE_P(SunMasks, CloudMask, ::testing::Values(MaskCase{171, 0.45f}, MaskCase{172, 0.36f}),
                         [](const auto& info) { return "PNG_" + std::to_string(info.param.id); });

TEST(SeamMeasure, SeesTheSeamOfAnImageThatDoesNotRepeat) {
  // A left-to-right gradient continues smoothly inside but jumps where it repeats.
  art::Image ramp(64, 8, 4);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 64; ++x) ramp.at(x, y)[0] = ramp.at(x, y)[1] = ramp.at(x, y)[2] = std::uint8_t(x * 4);
  auto seam = art_checks::seam_steps(ramp, true);
  EXPECT_GT(seam.across, 10 * seam.inside);
}

TEST(FireRamp, RunsFromBlackThroughRedOrangeAndYellowToWhite) {
  art::Image ramp = art::fire_ramp();
  ASSERT_EQ(ramp.width, 256);
  ASSERT_EQ(ramp.height, 20);
  ASSERT_EQ(ramp.channels, 3);
  for (int y = 1; y < 20; ++y)
    for (int x = 0; x < 256; ++x)
      ASSERT_TRUE(std::equal(ramp.at(x, y), ramp.at(x, y) + 3, ramp.at(x, 0))) << x << "," << y;

  EXPECT_LE(ramp.at(0, 0)[0] + ramp.at(0, 0)[1] + ramp.at(0, 0)[2], 3);
  EXPECT_GE(std::min({ramp.at(255, 0)[0], ramp.at(255, 0)[1], ramp.at(255, 0)[2]}), 250);
  // Red rises first, then green (orange, yellow), then blue (white); brightness never drops.
  auto first_above = [&](int c, int level) {
    for (int x = 0; x < 256; ++x)
      if (ramp.at(x, 0)[c] > level) return x;
    return 256;
  };
  EXPECT_LT(first_above(0, 128), first_above(1, 128));
  EXPECT_LT(first_above(1, 128), first_above(2, 128));
  // A dark red stretch: red clearly present while green and blue are still near zero.
  int dark_red = 0;
  for (int x = 0; x < 256; ++x)
    dark_red += ramp.at(x, 0)[0] > 60 && ramp.at(x, 0)[0] < 160 && ramp.at(x, 0)[1] < 20;
  EXPECT_GT(dark_red, 10);
  int previous = -1;
  for (int x = 0; x < 256; ++x) {
    const std::uint8_t* px = ramp.at(x, 0);
    // Green weighs five times as much as blue and red twice, a rough brightness. Starting previous
    // at -1 lets column 0 pass.
    int luma = 2 * px[0] + 5 * px[1] + px[2];
    EXPECT_GE(luma, previous) << "at column " << x;
    previous = luma;
  }
}

}  // namespace
