// Planet and sun surface maps: sizes, seamless longitude, and the colours that make
// each body recognisable.
#include "planets.h"

#include <gtest/gtest.h>

#include <functional>

#include "image_checks.h"
#include "sun.h"

namespace {

using Rgb3 = std::array<double, 3>;

// Id 147 is the sun, which comes from its own generator at 640 pixels; every other id goes to the
// planet generator, which gives an empty image for 147.
art::Image surface(int id) { return id == 147 ? art::sun_surface() : art::planet_surface(id); }

// Share of texels for which `pred`(r, g, b) holds.
double share(const art::Image& im, const std::function<bool(int, int, int)>& pred) {
  // Counts the texels for which pred holds and divides by all texels, so 0.05 means one texel in
  // twenty.
  std::size_t n = 0;
  for (int y = 0; y < im.height; ++y)
    for (int x = 0; x < im.width; ++x) n += pred(im.at(x, y)[0], im.at(x, y)[1], im.at(x, y)[2]);
  return double(n) / (double(im.width) * im.height);
}

// Share of texels that stand out from their four neighbours by more than `contrast`
// levels of red: specks and pits rather than smooth shading.
double speckle_share(const art::Image& im, int contrast) {
  std::size_t n = 0;
  // Border texels are skipped because they lack four neighbours, but the divisor is still the
  // whole image's texel count.
  for (int y = 1; y + 1 < im.height; ++y)
    for (int x = 1; x + 1 < im.width; ++x) {
      // The neighbour mean uses integer division, so neighbours of 100, 101, 101 and 101 average
      // to 100.
      int around = (im.at(x - 1, y)[0] + im.at(x + 1, y)[0] + im.at(x, y - 1)[0] + im.at(x, y + 1)[0]) / 4;
      n += std::abs(int(im.at(x, y)[0]) - around) > contrast;
    }
  return double(n) / (double(im.width) * im.height);
}

// Pairs an id with a readable label used in the test names, and with a check that receives the
// image and its whole-image mean RGB.
struct BodyCase {
  int id;
  const char* look;
  std::function<void(const art::Image&, const Rgb3& mean)> check;
};

const BodyCase kBodies[] = {
    {149, "brown_rocky_speckled",
     [](const art::Image& im, const Rgb3& m) {
       EXPECT_GT(m[0], m[1]);
       EXPECT_GT(m[1], m[2]);
       EXPECT_LT(m[0] - m[2], 60);  // a muted brown, not orange
       EXPECT_GT(speckle_share(im, 24), 0.01);
     }},
    {145, "orange_brown_clouds",
     [](const art::Image&, const Rgb3& m) {
       EXPECT_GT(m[0], m[1] + 30);
       EXPECT_GT(m[1], m[2] + 20);
     }},
    {148, "blue_oceans_green_land_white_caps",
     [](const art::Image& im, const Rgb3&) {
       // The top and bottom four rows stand for the polar caps; every channel above 200 there
       // means near white.
       auto top = art_checks::mean_rgb(im, 0, 4), bottom = art_checks::mean_rgb(im, im.height - 4, im.height);
       EXPECT_GT(std::min({top[0], top[1], top[2], bottom[0], bottom[1], bottom[2]}), 200);
       // Three colour classes are checked. Ocean, with blue well over red and green, must cover
       // over 40 percent. Green-led land must cover over 5 percent, and a class with red and green
       // above blue over 2 percent.
       EXPECT_GT(share(im, [](int r, int g, int b) { return b > r + 40 && b > g + 20; }), 0.4);
       EXPECT_GT(share(im, [](int r, int g, int b) { return g > b + 15 && g > r; }), 0.05);
       EXPECT_GT(share(im, [](int r, int g, int b) { return r > b + 30 && g > b + 20; }), 0.02);
     }},
    {150, "rust_red_dark_markings_white_poles",
     [](const art::Image& im, const Rgb3& m) {
       // Red must be at least 1.6 times green, so a mean red of 160 needs a mean green under 100.
       EXPECT_GT(m[0], 1.6 * m[1]);
       auto top = art_checks::mean_rgb(im, 0, 2);
       EXPECT_GT(std::min({top[0], top[1], top[2]}), 200);
       EXPECT_GT(share(im, [](int r, int, int) { return r < 110; }), 0.04);  // dark markings
     }},
    {151, "beige_brown_bands_red_storm",
     [](const art::Image& im, const Rgb3& m) {
       EXPECT_GT(m[0], m[1]);
       EXPECT_GT(m[1], m[2]);
       // The storm is a small, strongly red patch: texels whose red exceeds green by more than 70
       // must cover between 0.2 and 5 percent of the map.
       EXPECT_GT(share(im, [](int r, int g, int) { return r > g + 70; }), 0.002);
       EXPECT_LT(share(im, [](int r, int g, int) { return r > g + 70; }), 0.05);
     }},
    {152, "pale_yellow_beige_bands",
     [](const art::Image&, const Rgb3& m) {
       EXPECT_GT(m[1], 170);
       EXPECT_GT(m[0], m[2] + 30);
     }},
    {154, "pale_grey_cyan_uniform",
     [](const art::Image& im, const Rgb3& m) {
       EXPECT_GT(m[2], m[0] + 10);
       EXPECT_GT(m[1], m[0] + 10);
       // Uniformity: over 95 percent of texels must lie within 20 levels of the mean in every
       // channel.
       EXPECT_GT(share(im,
                       [&](int r, int g, int b) {
                         return std::abs(r - int(m[0])) < 20 && std::abs(g - int(m[1])) < 20 &&
                                std::abs(b - int(m[2])) < 20;
                       }),
                 0.95);
     }},
    {153, "deep_blue_white_streaks",
     [](const art::Image& im, const Rgb3& m) {
       EXPECT_GT(m[2], 2 * m[0]);
       EXPECT_GT(share(im, [](int r, int g, int b) { return r > 170 && g > 170 && b > 200; }), 0.01);
     }},
    {146, "grey_moon",
     [](const art::Image&, const Rgb3& m) {
       EXPECT_LT(std::abs(m[0] - m[2]), 10);
       EXPECT_LT(std::abs(m[0] - m[1]), 10);
     }},
    {147, "fiery_sun",
     [](const art::Image& im, const Rgb3& m) {
       EXPECT_GT(m[0], m[1]);
       EXPECT_GT(m[1], m[2]);
       EXPECT_GT(share(im, [](int r, int g, int) { return r > 100 && r < 200 && g < 60; }),
                 0.05);                                                                   // dark red
       EXPECT_GT(share(im, [](int r, int g, int) { return r > 240 && g > 180; }), 0.05);  // yellow
     }},
};

void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.id; }

class BodySurface : public ::testing::TestWithParam<BodyCase> {};

TEST_P(BodySurface, IsASquareRgbMapThatWrapsInLongitude) {
  art::Image im = surface(GetParam().id);
  // The sun's map is 640 pixels square; the planets' maps are 256.
  int size = GetParam().id == 147 ? 640 : 256;
  ASSERT_EQ(im.width, size);
  ASSERT_EQ(im.height, size);
  ASSERT_EQ(im.channels, 3);
  auto seam = art_checks::seam_steps(im, true);
  // The step across the wrap, from last column to first, may be at most 1.5 times the mean inside
  // step plus one level. A map whose inside step is 2 therefore allows 4.
  EXPECT_LT(seam.across, 1.5 * seam.inside + 1.0);
}

TEST_P(BodySurface, ShowsItsBodysColours) {
  art::Image im = surface(GetParam().id);
  // The mean is computed once over the whole image and passed in, so each check reads the same
  // value.
  GetParam().check(im, art_checks::mean_rgb(im));
}

INSTANTIATE_TEST_SUITE_P(Bodies, BodySurface, ::testing::ValuesIn(kBodies), [](const auto& info) {
  return std::to_string(info.param.id) + "_" + info.param.look;
});

TEST(BodySurfaces, AreNineDistinctImages) {
  // Only planet ids, because the planet generator gives no image for the sun's id.
  const int ids[] = {145, 146, 148, 149, 150, 151, 152, 153, 154};
  std::vector<art::Image> images;
  for (int id : ids) images.push_back(art::planet_surface(id));
  for (std::size_t a = 0; a < images.size(); ++a) {
    for (std::size_t b = a + 1; b < images.size(); ++b) {
      double diff = 0;
      // All nine maps are 256 x 256 RGB, as the first test checks, so their byte arrays line up
      // index for index.
      for (std::size_t i = 0; i < images[a].pixels.size(); ++i)
        diff += std::abs(images[a].pixels[i] - images[b].pixels[i]);
      // A mean difference above 15 levels per byte rules out near-copies between any pair.
      EXPECT_GT(diff / double(images[a].pixels.size()), 15.0) << ids[a] << " vs " << ids[b];
    }
  }
}

TEST(BodySurfaces, UnknownIdGivesNoImage) {
  // The planet generator refuses 147 as well as 0; the sun is reached only through its own
  // function.
  EXPECT_EQ(art::planet_surface(147).width, 0);
  EXPECT_EQ(art::planet_surface(0).width, 0);
}

}  // namespace
