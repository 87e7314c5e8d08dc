// The catalogue: every image at its id, size and channel count, and the encoded file
// decoding back to the same.
#include "catalogue.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// One catalogue image as the tests expect it; the type and id together form the lookup name, so
// JPG with id 147 is found as JPG_147.
struct Expected {
  const char* type;
  int id, width, height, channels;
};

// Twenty rows in id order. The catalogue's size is compared with this array's count below, so
// adding an image means adding a row here.
const Expected kExpected[] = {
    {"JPG", 145, 256, 256, 3},   {"JPG", 146, 256, 256, 3},   {"JPG", 147, 640, 640, 3},
    {"JPG", 148, 256, 256, 3},   {"JPG", 149, 256, 256, 3},   {"JPG", 150, 256, 256, 3},
    {"JPG", 151, 256, 256, 3},   {"JPG", 152, 256, 256, 3},   {"JPG", 153, 256, 256, 3},
    {"JPG", 154, 256, 256, 3},   {"JPG", 160, 1024, 1024, 3}, {"JPG", 161, 1024, 1024, 3},
    {"JPG", 162, 1024, 1024, 3}, {"JPG", 163, 1024, 1024, 3}, {"JPG", 164, 1024, 1024, 3},
    {"JPG", 165, 1024, 1024, 3}, {"PNG", 171, 512, 512, 4},   {"PNG", 172, 512, 512, 4},
    {"PNG", 190, 256, 20, 3},    {"PNG", 200, 1024, 512, 4},
};

// Lets gtest show a failing parameter as its type and id instead of raw bytes.
void PrintTo(const Expected& e, std::ostream* os) { *os << e.type << " " << e.id; }

class CatalogueEntry : public ::testing::TestWithParam<Expected> {};

TEST_P(CatalogueEntry, GeneratesAndEncodesAtItsSizeAndChannelCount) {
  const Expected& e = GetParam();
  const art::AssetInfo* asset = art::find_asset(std::string(e.type) + "_" + std::to_string(e.id));
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(asset->width, e.width);
  EXPECT_EQ(asset->height, e.height);
  EXPECT_EQ(asset->channels, e.channels);

  std::string error;
  // Generation reports failure through the error string, so an empty string is required before the
  // image's sizes are trusted.
  art::Image image = art::generate_asset(*asset, art::ArtOptions{KELVARON_ART_FONT}, &error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(image.width, e.width);
  EXPECT_EQ(image.height, e.height);
  EXPECT_EQ(image.channels, e.channels);

  std::vector<std::uint8_t> bytes = art::encode_asset(*asset, image);
  // Only the leading signature bytes are compared, not the rest of the header.
  static const std::uint8_t kPng[] = {0x89, 'P', 'N', 'G'}, kJpg[] = {0xFF, 0xD8, 0xFF};
  if (std::strcmp(e.type, "PNG") == 0) {
    EXPECT_EQ(std::memcmp(bytes.data(), kPng, 4), 0);
  } else {
    EXPECT_EQ(std::memcmp(bytes.data(), kJpg, 3), 0);
  }
  art::Image decoded = art::decode_image(bytes);
  EXPECT_EQ(decoded.width, e.width);
  EXPECT_EQ(decoded.height, e.height);
  EXPECT_EQ(decoded.channels, e.channels);
  // Pixels are compared only for PNG; JPEG is lossy, so a decoded JPEG is checked for its size and
  // channel count alone.
  if (std::strcmp(e.type, "PNG") == 0) {
    EXPECT_EQ(decoded.pixels, image.pixels) << "PNG must be lossless";
  }
}

// Each instance is named by type and id, such as JPG_147, which is also the asset's lookup key.
INSTANTIATE_TEST_SUITE_P(Assets, CatalogueEntry, ::testing::ValuesIn(kExpected), [](const auto& info) {
  return std::string(info.param.type) + "_" + std::to_string(info.param.id);
});

TEST(Catalogue, ListsExactlyTheTwentyImagesAndNamesThemByTypeAndId) {
  EXPECT_EQ(art::asset_catalogue().size(), std::size(kExpected));
  // Lookup accepts the name with or without its extension, and both forms reach the same entry. A
  // wrong type, an unlisted id or an empty name gives null.
  const art::AssetInfo* sun = art::find_asset("JPG_147.jpg");
  ASSERT_NE(sun, nullptr);
  EXPECT_EQ(art::asset_file_name(*sun), "JPG_147.jpg");
  EXPECT_EQ(art::find_asset("JPG_147"), sun);
  EXPECT_EQ(art::find_asset("PNG_147"), nullptr);
  EXPECT_EQ(art::find_asset("JPG_155"), nullptr);
  EXPECT_EQ(art::find_asset(""), nullptr);
}

}  // namespace
