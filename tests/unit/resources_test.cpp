/*
 * Checks the embedded-resource lookup: a font is found by type and id, unknown types, ids or a
 * null type find nothing, and repeated lookups hand out the same pointer.
 */
#include <gtest/gtest.h>

#include "platform/resources.h"

TEST(Resources, FindsAnEmbeddedFileByTypeAndId) {
  ResourceBytes bytes;
  ASSERT_TRUE(find_resource("TTF", 1, &bytes));
  // More than 1000 bytes, so reading the two tag bytes below stays in range.
  ASSERT_GT(bytes.size, 1000u);
  // A TrueType file opens with the version 1.0 tag.
  EXPECT_EQ(bytes.data[0], 0x00);
  EXPECT_EQ(bytes.data[1], 0x01);
}

TEST(Resources, MissingTypeOrIdIsEmpty) {
  ResourceBytes bytes;
  EXPECT_FALSE(find_resource("TTF", 9999, &bytes));
  EXPECT_EQ(bytes.data, nullptr);
  EXPECT_EQ(bytes.size, 0u);
  EXPECT_FALSE(find_resource("NOPE", 1, &bytes));
  EXPECT_FALSE(find_resource(nullptr, 1, &bytes));
}

TEST(Resources, LookupHandsOutTheSameBytesEveryTime) {
  ResourceBytes a, b;
  ASSERT_TRUE(find_resource("TTF", 1, &a));
  ASSERT_TRUE(find_resource("TTF", 1, &b));
  EXPECT_EQ(a.data, b.data);  // no copy is made
}
