// The arranger: what a small song description turns into, and the clear errors that
// a mistake in the description gets.
#include <gtest/gtest.h>

#include <set>

#include "arranger.h"
#include "instrument_ids.h"

namespace {

using namespace soundtrack;

const XmCell& cell(const XmModuleData& m, int order, int row, int channel) {
  return m.patterns[m.orders[static_cast<size_t>(order)]]
      .cells[static_cast<size_t>(row * m.channels + channel)];
}

Song two_sections() {
  Song song;
  song.restart = "b";
  song.sections = {
      {.name = "a",
       .chords = "Dm Dm Bb C",
       .kick = {"x...x...x...x..."},
       .pad = {"x..............."},
       .lead = {"D5 . . . . . . . . . . . . . . ."}},
      {.name = "b", .chords = "Dm Dm Dm Dm", .clap = {"....x.......x...", 40}, .pad = {"x..............."}},
  };
  song.order = {"a", "b"};
  return song;
}

TEST(Arranger, WritesEachPartOnItsChannelAtItsSteps) {
  XmModuleData m;
  ASSERT_EQ(arrange(two_sections(), m), "");
  ASSERT_EQ(m.orders.size(), 2u);
  EXPECT_EQ(m.restart, 1);
  EXPECT_EQ(m.channels, 32);
  for (int row = 0; row < 64; ++row) {
    EXPECT_EQ(cell(m, 0, row, kChKick).instrument, row % 4 == 0 ? kKick : 0) << row;
    EXPECT_EQ(cell(m, 1, row, kChClap).instrument, row % 8 == 4 ? kClap : 0) << row;
  }
  EXPECT_EQ(cell(m, 1, 4, kChClap).volume, 0x10 + 40);
  // The lead (D5 = XM note 63) echoes three rows later, quieter, on its own channel.
  EXPECT_EQ(cell(m, 0, 0, kChLead).note, 63);
  EXPECT_EQ(cell(m, 0, 3, kChLeadEcho).note, 63);
  EXPECT_LT(cell(m, 0, 3, kChLeadEcho).volume, cell(m, 0, 0, kChLead).volume);
  // A section without the lead releases the note still sounding.
  EXPECT_EQ(cell(m, 1, 0, kChLead).note, kKeyOff);
}

TEST(Arranger, VoicesPadChordsAndHoldsTheNotesTheyShare) {
  XmModuleData m;
  ASSERT_EQ(arrange(two_sections(), m), "");
  // Pitch classes (XM: C = 0, D = 2, F = 5, A = 9, Bb = 10) sounding on the pad voices
  // at a row, each voice holding its last note; and how many voices are struck there.
  auto sounding = [&](int order, int row) {
    std::multiset<int> classes;
    for (int v = 0; v < kPadVoices; ++v)
      for (int at = order * 64 + row; at >= 0; --at)
        if (const XmCell& c = cell(m, at / 64, at % 64, kChPad + v); c.note) {
          classes.insert((c.note - 1) % 12);
          break;
        }
    return classes;
  };
  auto struck = [&](int order, int row) {
    int n = 0;
    for (int v = 0; v < kPadVoices; ++v) n += cell(m, order, row, kChPad + v).note != 0;
    return n;
  };
  EXPECT_EQ(sounding(0, 0), (std::multiset<int>{2, 2, 5, 9}));
  EXPECT_EQ(struck(0, 0), 4);
  EXPECT_EQ(struck(0, 16), 0) << "Dm again: held, not struck again";
  EXPECT_EQ(sounding(0, 32), (std::multiset<int>{2, 5, 10, 10}));
  EXPECT_LT(struck(0, 32), 4) << "D and F are common to Dm and Bb and keep sounding";
  EXPECT_EQ(sounding(0, 48), (std::multiset<int>{0, 0, 4, 7}));
  // "b" is where the loop returns, from wherever the song ended: the chord is struck.
  EXPECT_EQ(struck(1, 0), 4);
  EXPECT_EQ(sounding(1, 0), (std::multiset<int>{2, 2, 5, 9}));
}

TEST(Arranger, ReportsMistakesInTheDescriptionByName) {
  struct Case {
    const char* what;
    void (*spoil)(Song&);
    const char* expected;
  };
  const Case cases[] = {
      {"unknown chord", [](Song& s) { s.sections[0].chords = "Dm Dm Bb Cx"; }, "a: "},
      {"three chords", [](Song& s) { s.sections[0].chords = "Dm Bb C"; }, "a: "},
      {"fifteen steps", [](Song& s) { s.sections[0].kick.steps = "x...x...x...x.."; }, "a: drum part"},
      {"unknown drum step", [](Song& s) { s.sections[1].clap.steps = "....y.......x..."; }, "b: drum part"},
      {"bad note", [](Song& s) { s.sections[0].lead.steps = "H5 . . . . . . . . . . . . . . ."; },
       "a: melody"},
      {"unknown section", [](Song& s) { s.order.push_back("c"); }, "unknown section 'c'"},
      {"restart not in the order", [](Song& s) { s.restart = "c"; }, "restart section 'c'"},
  };
  for (const Case& c : cases) {
    Song song = two_sections();
    c.spoil(song);
    XmModuleData m;
    const std::string error = arrange(song, m);
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": got \"" << error << "\"";
  }
}

}  // namespace
