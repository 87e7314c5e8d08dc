// The program's icon: what a desktop needs of it at both installed sizes.
#include "icon.h"

#include <gtest/gtest.h>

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
