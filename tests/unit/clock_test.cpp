/*
 * The virtual clock stays still until it is advanced or set. Time differences stay correct across
 * the 32-bit wrap.
 */
#include <gtest/gtest.h>

#include "platform/clock.h"

TEST(Clock, VirtualClockMovesOnlyWhenTold) {
  clock_use_virtual(1000);
  EXPECT_TRUE(clock_is_virtual());
  EXPECT_EQ(time_get_time(), 1000u);
  EXPECT_EQ(time_get_time(), 1000u);
  clock_advance_virtual(40);
  EXPECT_EQ(time_get_time(), 1040u);
  clock_set_virtual(5);
  EXPECT_EQ(time_get_time(), 5u);
  clock_use_real();
  EXPECT_FALSE(clock_is_virtual());
}

TEST(Clock, DifferencesSurviveTheWrapAround) {
  clock_use_virtual(0xFFFFFF00u);
  const uint32_t start = time_get_time();
  // 0xFFFFFF00 plus 0x200 wraps to 0x100, and unsigned subtraction still gives 0x200.
  clock_advance_virtual(0x200);
  EXPECT_EQ(time_get_time() - start, 0x200u);
  clock_use_real();
}
