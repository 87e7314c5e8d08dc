// Two rules where the player departs from its base rules because they broke the sound,
// each shown on small modules: a delayed note keeps the channel alive around its
// trigger, and a sample offset only moves the note of its own row.
#include <gtest/gtest.h>

#include <vector>

#include "music/xm_effects.h"
#include "xm_test_song.h"

namespace {

constexpr uint8_t kC4 = 49;
constexpr uint8_t kNoteDelay2 = 0xD2;

// Voice volume after each tick, and the ticks on which the channel started a note.
struct Trace {
  std::vector<int> volumes;
  std::vector<int> triggers;
};

Trace trace(TestSong& t, int ticks) {
  Trace out;
  for (int i = 0; i < ticks; ++i) {
    t.ticks(1);
    out.volumes.push_back(t.voice(0).sample ? t.voice(0).volume : 0);
    if (t.channel(0).update & kXmUpdateTrigger) out.triggers.push_back(i);
  }
  return out;
}

// Speed 6; the instrument's envelope falls from 64 to 0 over 8 ticks, so its voice
// volume runs 127, 111, 95, 79, 63, 47, 31, 15, 0 at full sample volume. A delayed note
// picks the envelope up from its own trigger on, and the note it replaces goes on
// falling until then; ED0 and a delay past the row keep the channel still for the row.
TEST(XmMends, DelayedNoteUnderAnEnvelope) {
  struct Case {
    const char* what;
    XmNote row0, row1;
    std::vector<int> volumes;  // ticks 0..11: row 0, then row 1
    std::vector<int> triggers;
  };
  const XmNote plain = note(kC4, 1);
  const Case cases[] = {
      {"ED2 on a silent channel",
       note(kC4, 1, 0, kXmExtended, kNoteDelay2),
       XmNote{},
       {0, 0, 127, 111, 95, 79, 63, 47, 31, 15, 0, 0},
       {2}},
      {"ED2 after a falling note",
       plain,
       note(kC4, 1, 0, kXmExtended, kNoteDelay2),
       {127, 111, 95, 79, 63, 47, 31, 15, 127, 111, 95, 79},
       {0, 8}},
      {"ED2 with a volume in the cell",
       plain,
       note(kC4, 1, 0x20, kXmExtended, kNoteDelay2),
       {127, 111, 95, 79, 63, 47, 31, 15, 31, 27, 23, 19},
       {0, 8}},
      {"ED2 without an instrument",
       plain,
       note(kC4 + 12, 0, 0, kXmExtended, kNoteDelay2),
       {127, 111, 95, 79, 63, 47, 31, 15, 127, 111, 95, 79},
       {0, 8}},
      {"ED0 never plays its note",
       plain,
       note(kC4, 1, 0, kXmExtended, 0xD0),
       {127, 111, 95, 79, 63, 47, 47, 47, 47, 47, 47, 47},
       {0}},
      {"ED7 lies past the row",
       plain,
       note(kC4, 1, 0, kXmExtended, 0xD7),
       {127, 111, 95, 79, 63, 47, 47, 47, 47, 47, 47, 47},
       {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestSong t(1, {4});
    XmInstrument& ins = t.add_instrument(SampleDesc{.loop_length = 1000});
    ins.volume_envelope = XmEnvelope{{{0, 64}, {8, 0}}, 2, 0, 0, 0, kXmEnvelopeOn};
    t.set(0, 0, 0, c.row0);
    t.set(0, 1, 0, c.row1);
    t.start();
    Trace got = trace(t, 12);
    EXPECT_EQ(got.volumes, c.volumes);
    EXPECT_EQ(got.triggers, c.triggers);
  }
}

// The delayed note takes its pitch on its trigger tick; before that the playing note
// keeps its own, slides included.
TEST(XmMends, DelayedNoteKeepsTheOldPitchUntilItsTick) {
  TestSong t(1, {4});
  t.add_instrument(SampleDesc{.loop_length = 1000, .volume = 40});
  t.set(0, 0, 0, note(kC4, 1));
  t.set(0, 1, 0, note(kC4 + 12, 1, 0x75, kXmExtended, 0xD3));  // volume up 5 on every tick
  t.start();
  t.ticks(6);
  t.channel(0).volume = 20;
  std::vector<int> periods, volumes;
  for (int tick = 0; tick < 6; ++tick) {
    t.ticks(1);
    periods.push_back(t.channel(0).period);
    volumes.push_back(t.channel(0).volume);
  }
  EXPECT_EQ(periods, (std::vector<int>{4608, 4608, 4608, 4608 - 768, 4608 - 768, 4608 - 768}));
  // The cell's volume column starts with the note: on tick 3 from the sample's volume,
  // then on every later tick.
  EXPECT_EQ(volumes, (std::vector<int>{20, 20, 20, 45, 50, 55}));
}

// A 4096-frame sample; the third row's note starts where its own row says.
TEST(XmMends, SampleOffsetMovesOnlyTheNoteOfItsRow) {
  struct Case {
    const char* what;
    XmNote row1, row2;
    int row1_start;  // -1: row 1 starts no note
    int row2_start;
  };
  const XmNote offset = fx(kXmSampleOffset, 0x08);
  const Case cases[] = {
      {"an offset without a note is not kept for the next note", offset, note(kC4, 1), -1, 0},
      {"a tone portamento row keeps nothing either", note(kC4 + 4, 1, 0xF4, kXmSampleOffset, 0x08),
       note(kC4, 1), -1, 0},
      {"an offset with its note", note(kC4, 1, 0, kXmSampleOffset, 0x08), note(kC4, 1), 2048, 0},
      {"the memory stays for a later 900", offset, note(kC4, 1, 0, kXmSampleOffset, 0x00), -1, 2048},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestSong t(1, {4});
    t.add_instrument(SampleDesc{.length = 4096});
    t.set(0, 0, 0, note(kC4, 1));
    t.set(0, 1, 0, c.row1);
    t.set(0, 2, 0, c.row2);
    t.start();
    t.ticks(6);
    t.voice(0).position = 3000;  // as if the mixer had played on
    int voice = t.channel(0).voice;
    t.ticks(1);
    EXPECT_EQ(t.channel(0).voice != voice, c.row1_start >= 0);
    EXPECT_EQ(t.voice(0).position, c.row1_start >= 0 ? c.row1_start : 3000);
    t.ticks(5);
    t.ticks(1);
    EXPECT_EQ(t.voice(0).position, c.row2_start);
  }
}

}  // namespace
