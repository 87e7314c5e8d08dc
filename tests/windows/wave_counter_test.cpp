#include <gtest/gtest.h>

#include <vector>

#include "platform/wave_counter.h"

// The device's 32-bit byte count widened to a position that keeps growing across the
// count's wrap-around.
TEST(WaveCounter, KeepsGrowingAcrossTheDeviceCountsWrap) {
  struct Case {
    const char* what;
    std::vector<uint32_t> readings;
    uint64_t total;
  };
  const Case cases[] = {
      {"plain steps", {0, 3528, 7056}, 7056},
      {"no progress between readings", {4000, 4000, 4000}, 4000},
      {"a wrap between two readings", {0xFFFFF000u, 0x00000800u}, 0x100000800ull},
      {"two wraps, hours apart", {0xF0000000u, 0x10000000u, 0xF0000000u, 0x10000000u}, 0x210000000ull},
  };
  for (const Case& c : cases) {
    WaveCounter counter;
    uint64_t total = 0;
    for (uint32_t r : c.readings) total = wave_counter_advance(&counter, r);
    EXPECT_EQ(total, c.total) << c.what;
  }
}
