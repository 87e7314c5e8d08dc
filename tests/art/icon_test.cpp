// The program's icon: what a desktop needs of it at both installed sizes, and the
// Windows icon file that carries it.
#include "icon.h"

#include <gtest/gtest.h>

#include <string>

#include "ico.h"

namespace {

// A small flat orange surface map: the icon's colours then come from it alone.
art::Image flat_map() {
  art::Image map(16, 8, 3);
  for (std::size_t i = 0; i < map.pixels.size(); i += 3) {
    map.pixels[i] = 240;
    map.pixels[i + 1] = 120;
    map.pixels[i + 2] = 20;
  }
  return map;
}

}  // namespace

// Transparent black corners (the icon sits on any panel colour, also where a desktop
// drops the alpha channel) and an opaque sun in the middle with the map's colour.
TEST(SunIcon, OpaqueSunOnATransparentSquareAtEverySize) {
  const art::Image map = flat_map();
  for (int size : {48, 256}) {
    const art::Image icon = art::sun_icon(map, size);
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);
    ASSERT_EQ(icon.channels, 4);
    for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}}) {
      const std::uint8_t* px = icon.at(x, y);
      EXPECT_EQ(px[3], 0) << size << " corner " << x << "," << y;
      EXPECT_EQ(px[0] + px[1] + px[2], 0) << size << " corner " << x << "," << y;
    }
    const std::uint8_t* centre = icon.at(size / 2, size / 2);
    EXPECT_EQ(centre[3], 255) << size;
    EXPECT_GT(centre[0], centre[1]) << size << ": red over green, as in the map";
    EXPECT_GT(centre[1], centre[2]) << size;
  }
}

// The Windows icon file: a directory of the sizes, bitmaps bottom-up in BGRA with an
// AND mask over the fully transparent pixels, the largest as PNG; what no icon can be
// is refused.
TEST(WindowsIcon, DirectoryBitmapsAndPngAsWindowsReadsThem) {
  const auto u16 = [](const std::vector<std::uint8_t>& b, std::size_t at) { return b[at] | b[at + 1] << 8; };
  const auto u32 = [&](const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t(u16(b, at)) | std::uint32_t(u16(b, at + 2)) << 16;
  };
  // A 16 px picture whose top left pixel is opaque red, the bottom left one transparent.
  art::Image small(16, 16, 4);
  for (std::size_t i = 0; i < small.pixels.size(); i += 4) small.pixels[i + 3] = 255;
  small.at(0, 0)[0] = 255;
  small.at(0, 15)[3] = 0;
  const art::Image large = art::sun_icon(flat_map(), 256);

  const std::vector<std::uint8_t> ico = art::encode_ico({small, large});
  ASSERT_GE(ico.size(), 6u + 2 * 16);
  EXPECT_EQ(u16(ico, 2), 1);  // an icon
  ASSERT_EQ(u16(ico, 4), 2);
  EXPECT_EQ(ico[6], 16);
  EXPECT_EQ(ico[6 + 16], 0);  // 256 is written as 0
  const std::uint32_t bmp = u32(ico, 6 + 12), png = u32(ico, 6 + 16 + 12);
  ASSERT_EQ(png, bmp + u32(ico, 6 + 8));  // stored one after the other
  ASSERT_EQ(png + u32(ico, 6 + 16 + 8), ico.size());

  EXPECT_EQ(u32(ico, bmp), 40u);      // BITMAPINFOHEADER
  EXPECT_EQ(u32(ico, bmp + 8), 32u);  // height: colour rows and mask rows
  EXPECT_EQ(u16(ico, bmp + 14), 32);  // bits per pixel
  const std::size_t pixels = bmp + 40, mask = pixels + 16 * 16 * 4;
  EXPECT_EQ(ico[pixels + 3], 0) << "the first stored row is the picture's bottom row";
  const std::size_t top_left = pixels + 15 * 16 * 4;
  EXPECT_EQ(ico[top_left + 2], 255) << "red is stored third (BGRA)";
  EXPECT_EQ(ico[top_left + 0], 0);
  EXPECT_EQ(ico[mask], 0x80) << "the mask marks the transparent pixel, bottom row first";
  EXPECT_EQ(ico[mask + 4 * 15], 0);
  EXPECT_EQ(std::string(ico.begin() + png + 1, ico.begin() + png + 4), "PNG");

  EXPECT_TRUE(art::encode_ico({art::Image(16, 8, 4)}).empty()) << "not square";
  EXPECT_TRUE(art::encode_ico({art::Image(16, 16, 3)}).empty()) << "no alpha";
  EXPECT_TRUE(art::encode_ico({art::Image(512, 512, 4)}).empty()) << "too large";
}
