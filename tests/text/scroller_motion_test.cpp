// The scroller's message and its motion as a function of the time alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "text/scroller.h"
#include "text/scroller_message.h"
#include "text/table_font.h"
#include "text/text_layout.h"

TEST(ScrollerMessage, PrintableWithAGlyphForEveryCharacterAndItsLength) {
  const char* m = scroller_message();
  ASSERT_EQ(std::strlen(m), static_cast<std::size_t>(kScrollerMessageLength));
  for (int i = 0; i < kScrollerMessageLength; ++i) {
    const int code = static_cast<unsigned char>(m[i]);
    ASSERT_GE(code, 32) << i;
    ASSERT_LE(code, 122) << i;
    ASSERT_GT(find_glyph(table_font(), code).advance, 0) << i;
  }
  // The length in advances sets when the message has gone (about 423 s).
  EXPECT_EQ(text_width(table_font(), m, 1.0f), 66.5234375f);
  EXPECT_EQ(m[kScrollerMessageLength - 1], ' ');
  EXPECT_NE(m[kScrollerMessageLength - 2], ' ');
  // Three paragraphs apart by runs of 52 and 23 blanks.
  const char* first_run = std::strstr(m, std::string(52, ' ').c_str());
  ASSERT_NE(first_run, nullptr);
  const char* second_run = std::strstr(first_run + 52, std::string(23, ' ').c_str());
  ASSERT_NE(second_run, nullptr);
  EXPECT_EQ(std::strstr(m, std::string(53, ' ').c_str()), nullptr);
  EXPECT_EQ(std::strstr(first_run + 52, std::string(24, ' ').c_str()), nullptr);
}

TEST(ScrollerMotion, OffsetIsAPureFunctionOfTime) {
  struct Case {
    float t;
    float offset;
  };
  for (Case c : {Case{0.0f, 17.0f}, Case{80.0f, 1.0f}, Case{85.0f, 0.0f}, Case{90.0f, -1.0f},
                 Case{423.0f, -67.6f}, Case{100000.0f, -19983.0f}}) {
    EXPECT_NEAR(scroll_offset_at(c.t), c.offset, 1e-3) << "t = " << c.t;
  }
  // It never wraps: moving on in time only moves the message further left.
  float previous = scroll_offset_at(0.0f);
  for (float t = 1.0f; t < 5000.0f; t += 7.0f) {
    const float now = scroll_offset_at(t);
    EXPECT_LT(now, previous) << "t = " << t;
    previous = now;
  }
}

// Where the message is on a 4:3 screen under the 30-degree projection: the first
// character enters at the right edge about 5.8 s before it reaches the centre at 85 s,
// and the last leaves the left edge after about 423 s.
TEST(ScrollerMotion, EntersAndLeavesTheViewWhenExpected) {
  const float half_height = 3.25f * std::tan(15.0f * 3.14159265f / 180.0f);
  const float half_width = half_height * 4.0f / 3.0f;
  const float length = text_width(table_font(), scroller_message(), 1.0f);
  float enters = 0.0f;
  float leaves = 0.0f;
  for (float t = 0.0f; t < 500.0f; t += 0.01f) {
    if (enters == 0.0f && scroll_offset_at(t) < half_width) enters = t;
    if (leaves == 0.0f && scroll_offset_at(t) + length < -half_width) leaves = t;
  }
  EXPECT_NEAR(enters, 85.0f - 5.8f, 0.05f);
  EXPECT_NEAR(leaves, 423.4f, 0.1f);
}
