// The credits roll as built: which line shows when, how far it has flown and how
// faded it is. Pure functions of the time; no GL context needed.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "text/credits_roll.h"
#include "text/table_font.h"
#include "text/text_layout.h"

namespace {

CreditsRoll* roll() {
  static CreditsRoll* r = create_credits_roll(&table_font());
  return r;
}

std::vector<int> showing(float t) {
  std::vector<int> lines;
  for (int i = 0; i < roll()->line_count; ++i)
    if (credit_line_shows(*roll()->lines[i], t)) lines.push_back(i);
  return lines;
}

}  // namespace

TEST(CreditsRoll, BuildsTwentyNineLinesWithTheirSlots) {
  ASSERT_NE(roll(), nullptr);
  ASSERT_EQ(roll()->line_count, 29);
  struct Slot {
    int index;
    float start;
    float end;
  };
  for (Slot s : {Slot{0, 4.0f, 8.0f}, Slot{1, 8.0f, 12.0f}, Slot{4, 20.0f, 24.0f}, Slot{5, 24.0f, 24.7f},
                 Slot{6, 24.8f, 25.5f}, Slot{27, 41.6f, 42.3f}, Slot{28, 42.4f, 43.1f}}) {
    SCOPED_TRACE(s.index);
    EXPECT_NEAR(roll()->lines[s.index]->start_time, s.start, 1e-4);
    EXPECT_NEAR(roll()->lines[s.index]->end_time, s.end, 1e-4);
  }
  // Starts accumulate in float, line by line.
  float start = 4.0f;
  for (int i = 0; i < 29; ++i) {
    EXPECT_EQ(roll()->lines[i]->start_time, start) << i;
    start += i < 5 ? 4.0f : 0.8f;
  }
  const TextLine& title = *roll()->lines[0];
  EXPECT_EQ(title.glyph_count, 15);
  EXPECT_EQ(title.glyphs[0], &table_font().glyphs['K']);
  EXPECT_EQ(title.scale, 10.0f);
}

TEST(CreditsRoll, GreetedHandlesAreShortLowerCaseNames) {
  for (int i = 5; i <= 27; ++i) {
    const TextLine& line = *roll()->lines[i];
    EXPECT_GE(line.glyph_count, 3) << i;
    EXPECT_LE(line.glyph_count, 12) << i;
    int breaks = 0;
    for (int k = 0; k < line.glyph_count; ++k) {
      const int code = line.glyphs[k]->code;
      EXPECT_TRUE((code >= 'a' && code <= 'z') || code == ' ' || code == '.') << i;
      breaks += code == ' ' || code == '.';
    }
    EXPECT_LE(breaks, 1) << i;
  }
}

TEST(CreditsRoll, WhichLinesShowAtATime) {
  struct Case {
    float t;
    std::vector<int> lines;
  };
  const Case cases[] = {
      {0.0f, {}},   {3.99f, {}},   {4.0f, {0}},  {6.0f, {0}},   {8.0f, {0, 1}},  // both ends of a slot count
      {24.3f, {5}}, {24.75f, {}},  // the gap after each greeting
      {25.0f, {6}}, {43.0f, {28}}, {43.11f, {}}, {1000.0f, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(showing(c.t), c.lines) << "t = " << c.t;
}

// The title enters its slot behind the near plane (z = 10) and becomes visible when
// it passes z = -1, 11/60 into its slot, already at alpha 49/60; it is last drawn
// at t = 8 at z = -50 with alpha 0. Centred on the sum of its advances.
TEST(CreditsRoll, LinesFlyAwayCentredAndFade) {
  const TextLine& title = *roll()->lines[0];
  EXPECT_FLOAT_EQ(credit_line_fade(title, 4.0f), 1.0f);
  EXPECT_FLOAT_EQ(credit_line_fade(title, 8.0f), 0.0f);
  EXPECT_FLOAT_EQ(credit_line_fade(title, 6.0f), 0.5f);
  Vec3 at{};
  lerp_vec3(title.far_position, title.near_position, &at, credit_line_fade(title, 4.0f));
  EXPECT_FLOAT_EQ(at.z, 10.0f);
  const float visible = 4.0f + 4.0f * 11.0f / 60.0f;
  lerp_vec3(title.far_position, title.near_position, &at, credit_line_fade(title, visible));
  EXPECT_NEAR(at.z, -1.0f, 1e-4);
  EXPECT_NEAR(credit_line_fade(title, visible), 49.0f / 60.0f, 1e-6);
  lerp_vec3(title.far_position, title.near_position, &at, credit_line_fade(title, 8.0f));
  EXPECT_FLOAT_EQ(at.z, -50.0f);

  for (int i = 0; i < roll()->line_count; ++i) {
    const TextLine& line = *roll()->lines[i];
    std::string text;
    for (int k = 0; k < line.glyph_count; ++k) text += static_cast<char>(line.glyphs[k]->code);
    EXPECT_FLOAT_EQ(line.width, text_width(table_font(), text.c_str(), 10.0f)) << text;
    EXPECT_FLOAT_EQ(line.far_position.x, -line.width / 2) << text;
    EXPECT_FLOAT_EQ(line.near_position.x, -line.width / 2) << text;
    EXPECT_EQ(line.far_position.y, 0.0f);
  }
}

TEST(CreditsRoll, RefusesIndicesOutsideItsLineArrayAndBadInput) {
  CreditsRoll* r = create_empty_credits_roll(&table_font());
  ASSERT_NE(r, nullptr);
  float start = 1.0f;
  EXPECT_EQ(add_credit_line(r, kCreditsCapacity, "x", &start, 1.0f, 1.0f), 0);
  EXPECT_EQ(add_credit_line(r, -1, "x", &start, 1.0f, 1.0f), 0);
  EXPECT_EQ(start, 1.0f);
  EXPECT_EQ(add_credit_line(r, kCreditsCapacity - 1, "x", &start, 0.5f, 2.0f), 1);
  EXPECT_EQ(r->lines[kCreditsCapacity - 1]->end_time, 1.5f);
  EXPECT_EQ(start, 3.0f);
  EXPECT_EQ(make_text_line(r, nullptr, 10.0f), nullptr);
  EXPECT_EQ(create_credits_roll(nullptr), nullptr);
  // A slot without length shows its line once, at full alpha, rather than dividing
  // by zero.
  TextLine* point = make_text_line(r, "x", 10.0f);
  ASSERT_NE(point, nullptr);
  point->start_time = point->end_time = 5.0f;
  EXPECT_TRUE(credit_line_shows(*point, 5.0f));
  EXPECT_EQ(credit_line_fade(*point, 5.0f), 1.0f);
  // An empty text makes an empty line.
  TextLine* empty = make_text_line(r, "", 10.0f);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->glyph_count, 0);
  EXPECT_EQ(empty->width, 0.0f);
}
