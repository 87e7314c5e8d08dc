/*
 * Checks loading_bar's geometry: at 1024 by 768 the trough spans 112 to 912, and progress runs
 * from 0, empty, to 200, full, so 100 fills halfway, to 512.
 */
#include <gtest/gtest.h>

#include "sys/loading_screen.h"

TEST(LoadingBar, GeometryInTwoHundredFiftySixthsOfTheWindow) {
  const LoadingBar bar = loading_bar(1024, 768, 100);
  EXPECT_EQ(bar.left, 112);
  EXPECT_EQ(bar.bottom, 600);
  EXPECT_EQ(bar.top, 592);
  EXPECT_EQ(bar.trough_right, 912);
  EXPECT_EQ(bar.fill_right, 512);
}

TEST(LoadingBar, EmptyAtZeroAndFullAtTwoHundred) {
  for (int w : {640, 800, 1024, 1366, 1920}) {
    EXPECT_EQ(loading_bar(w, 480, 0).fill_right, loading_bar(w, 480, 0).left) << w;
    EXPECT_EQ(loading_bar(w, 480, 200).fill_right, loading_bar(w, 480, 200).trough_right) << w;
  }
}
