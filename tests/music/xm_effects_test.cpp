// Effects and modulators stepped tick by tick against tables.
#include <gtest/gtest.h>

#include <vector>

#include "music/xm_effects.h"
#include "xm_test_song.h"

namespace {

constexpr uint8_t kC4 = 49;  // real note 48: linear period 4608, 8363 Hz

// Volume of the channel's voice after each tick of one row.
std::vector<int> voice_volumes(TestSong& t, int ticks) {
  std::vector<int> out;
  for (int i = 0; i < ticks; ++i) {
    t.ticks(1);
    // The voice volume folds in every factor; 127 is full and 0 is silence.
    out.push_back(t.voice(0).volume);
  }
  return out;
}

TEST(XmWaveforms, SineRampSquare) {
  // A quarter of the sine in 17 steps from 0 to 255; the value depends only on |p|.
  const int sine[17] = {0, 25, 49, 74, 97, 120, 142, 162, 181, 197, 212, 225, 236, 244, 251, 254, 255};
  for (int p = 0; p <= 16; ++p) {
    EXPECT_EQ(xm_waveform(p, 0), sine[p]) << p;
    EXPECT_EQ(xm_waveform(-p, 0), sine[p]) << -p;
  }
  EXPECT_EQ(xm_waveform(8, 1), 64);
  // Waveform 1 depends on the sign: 64 at 8 but 255 − 192 = 63 at −8.
  EXPECT_EQ(xm_waveform(-8, 1), 255 - 192);
  EXPECT_EQ(xm_waveform(5, 2), 255);
}

TEST(XmModulation, VibratoPeaksAtDepth15) {
  XmChannel ch{};
  ch.vibrato_depth = 15;
  ch.vibrato_position = 16;
  xm_vibrato(&ch);
  // Position 16 is the sine's peak 255; a positive position lowers the period and a negative one
  // raises it by the same 116.
  EXPECT_EQ(ch.period_offset, -116);
  ch.vibrato_position = -16;
  xm_vibrato(&ch);
  EXPECT_EQ(ch.period_offset, 116);
  ch.vibrato_speed = 15;
  ch.vibrato_position = 20;
  xm_advance_vibrato(&ch);
  // 20 + 15 = 35 lies past the range, so it wraps by 64 to −29.
  EXPECT_EQ(ch.vibrato_position, 20 + 15 - 64);
}

TEST(XmModulation, AutoVibratoWaves) {
  struct Case {
    int type, q, offset;
  };
  // Depth 64 makes the period offset equal to the wave value.
  const Case cases[] = {{0, 64, 63},  {0, 192, -63}, {0, 0, 0},   {1, 10, 64},   {1, 200, -64}, {2, 0, 0},
                        {2, 64, -32}, {2, 192, 32},  {3, 64, 32}, {3, 192, -32}, {4, 64, 0},    {255, 64, 0}};
  // A full wave spans positions 0 to 255, with 64 a quarter of it. Type 0 peaks at ±63 there, type
  // 1 is ±64 across each half, types 2 and 3 give ±32 of opposite signs, and types 4 and 255 leave
  // the offset at 0.
  for (const Case& c : cases) {
    XmInstrument ins;
    ins.vibrato_type = static_cast<uint8_t>(c.type);
    ins.vibrato_depth = 64;
    ins.vibrato_rate = 200;
    XmChannel ch{};
    ch.auto_vibrato_position = c.q;
    xm_auto_vibrato(&ch, ins);
    EXPECT_EQ(ch.period_offset, c.offset) << "type " << c.type << " q " << c.q;
    // Whatever the type, an unknown one included, the position moves on by the rate, 200, modulo
    // 256.
    EXPECT_EQ(ch.auto_vibrato_position, (c.q + 200) % 256);
  }
}

TEST(XmModulation, AutoVibratoSweepGrows) {
  XmInstrument ins;
  ins.vibrato_depth = 64;
  ins.vibrato_sweep = 4;
  XmChannel ch{};
  std::vector<int> offsets;
  for (int i = 0; i < 6; ++i) {
    // Zeroing the offset and resetting the position each time leaves only the sweep changing
    // between calls.
    ch.period_offset = 0;
    ch.auto_vibrato_position = 64;  // the sine peak, 63
    xm_auto_vibrato(&ch, ins);
    offsets.push_back(ch.period_offset);
  }
  // With sweep 4, call n gives the peak 63 scaled by (n − 1)/4 and cut: 0, 15, 31, 47, then the
  // full 63 from the fifth call on.
  EXPECT_EQ(offsets, (std::vector<int>{0, 15, 31, 47, 63, 63}));
}

TEST(XmEffects, TremorT21HoldsThreeTicksSilencesTwo) {
  TestSong t(1, {4});
  t.add_instrument();
  // T21 holds the note for 2 + 1 = 3 ticks and silences it for 1 + 1 = 2.
  t.set(0, 0, 0, note(kC4, 1, 0, kXmTremor, 0x21));
  // A zero parameter reuses 0x21, and the on/off count carries across the row: row 1 starts in the
  // middle of an on phase.
  t.set(0, 1, 0, fx(kXmTremor, 0));
  t.start();
  EXPECT_EQ(voice_volumes(t, 12), (std::vector<int>{127, 127, 127, 0, 0, 127, 127, 127, 0, 0, 127, 127}));
}

TEST(XmEffects, MultiRetriggerEveryThirdTick) {
  TestSong t(1, {4});
  t.add_instrument();
  // R13 retriggers every 3 ticks, and its high nibble 1 takes one off the volume at each
  // retrigger.
  t.set(0, 0, 0, note(kC4, 1, 0, kXmMultiRetrigger, 0x13));
  t.start();
  std::vector<int> volumes, triggers;
  for (int i = 0; i < 6; ++i) {
    t.ticks(1);
    volumes.push_back(t.channel(0).volume);
    triggers.push_back((t.channel(0).update & kXmUpdateTrigger) != 0);
  }
  // Tick 0 is the note's own trigger and leaves 64; the retrigger on tick 3 drops it to 63.
  EXPECT_EQ(volumes, (std::vector<int>{64, 64, 64, 63, 63, 63}));
  EXPECT_EQ(triggers, (std::vector<int>{1, 0, 0, 1, 0, 0}));  // tick 0: the note itself
}

TEST(XmEffects, NoteCut) {
  for (int lo : {0, 2}) {
    TestSong t(1, {4});
    t.add_instrument();
    // ECx cuts the volume to 0 on tick x of the row.
    t.set(0, 0, 0, note(kC4, 1, 0, kXmExtended, static_cast<uint8_t>(0xC0 | lo)));
    t.start();
    std::vector<int> v = voice_volumes(t, 6);
    if (lo == 0) {
      EXPECT_EQ(v, std::vector<int>(6, 127)) << "EC0 never cuts";
    } else {
      EXPECT_EQ(v, (std::vector<int>{127, 127, 0, 0, 0, 0}));
    }
  }
}

TEST(XmEffects, NoteDelay) {
  TestSong t(1, {4});
  t.add_instrument(SampleDesc{.volume = 40});
  // Row 0's volume column sets 32 over the sample's 40.
  t.set(0, 0, 0, note(kC4, 1, 0x30));  // volume 32
  t.set(0, 1, 0, note(kC4 + 12, 0, 0, kXmExtended, 0xD3));
  t.set(0, 2, 0, note(kC4 + 24, 0, 0, kXmExtended, 0xD0));
  t.start();
  t.ticks(6);
  const XmVoice* first = &t.voice(0);
  for (int tick = 0; tick < 6; ++tick) {
    t.ticks(1);
    // ED3 holds row 1's note back until tick 3. Before that tick the old volume and period stay;
    // from it the sample's 40 and the octave-up period apply, although the row names no
    // instrument.
    bool started = tick >= 3;
    EXPECT_EQ(t.channel(0).volume, started ? 40 : 32) << "ED3 tick " << tick;
    EXPECT_EQ(t.channel(0).period, started ? 4608 - 12 * 64 : 4608) << "ED3 tick " << tick;
    EXPECT_EQ(&t.voice(0) != first, started) << "a new voice only on tick 3";
  }
  for (int tick = 0; tick < 6; ++tick) {
    t.ticks(1);
    EXPECT_EQ(t.channel(0).period, 4608 - 12 * 64) << "ED0 never plays its note";
    EXPECT_EQ(t.channel(0).update & kXmUpdateTrigger, 0);
  }
}

// A note whose offset lies at or past its sample's end has nothing to play; without a
// note, the playing voice restarts from its first frame.
TEST(XmEffects, SampleOffsetPastTheEnd) {
  for (bool with_note : {true, false}) {
    SCOPED_TRACE(with_note ? "with a note" : "without a note");
    TestSong t(1, {4});
    t.add_instrument(SampleDesc{.length = 1000});
    // Offset 0x02 × 256 = 512 frames, inside the 1000-frame sample.
    t.set(0, 0, 0, note(kC4, 1, 0, kXmSampleOffset, 0x02));
    t.set(0, 1, 0, note(with_note ? kC4 + 12 : 0, 0, 0, kXmSampleOffset, 0x04));  // 1024 >= 1000
    t.start();
    t.ticks(1);
    EXPECT_EQ(t.voice(0).position, 512);
    t.voice(0).position = 700;  // as if the mixer had played on
    XmVoice& old = t.voice(0);
    t.ticks(6);
    if (with_note) {
      EXPECT_NE(&t.voice(0), &old) << "the sounding voice is handed over";
      EXPECT_EQ(old.left_target + old.right_target, 0) << "and fades out";
      EXPECT_EQ(t.voice(0).sample, nullptr) << "the new note plays nothing";
      EXPECT_EQ(t.channel(0).period, 4608 - 12 * 64);
    } else {
      EXPECT_EQ(&t.voice(0), &old) << "no new note, no hand-over";
      EXPECT_EQ(t.voice(0).position, 0);
      EXPECT_NE(t.voice(0).sample, nullptr);
    }
    // The next plain note plays again from the start.
    t.set(0, 2, 0, note(kC4, 1));
    // The row is written after start but before the player reaches it, so it is played.
    t.ticks(6);
    EXPECT_NE(t.voice(0).sample, nullptr);
    EXPECT_EQ(t.voice(0).position, 0);
  }
}

TEST(XmEffects, VolumeColumnSlideActsOnEveryTick) {
  TestSong t(1, {4});
  t.add_instrument();
  // 0x65 slides down 5 on each of the row's six ticks, tick 0 included: 64 − 6·5.
  t.set(0, 0, 0, note(kC4, 1, 0x65));
  t.start();
  t.ticks(6);
  EXPECT_EQ(t.channel(0).volume, 64 - 30);
}

TEST(XmEffects, TremoloDeviationStaysAfterTheTremolo) {
  TestSong t(1, {4});
  t.add_instrument();
  t.set(0, 0, 0, note(kC4, 1, 0x30, kXmTremolo, 0x44));  // volume 32, speed 4, depth 4
  t.start();
  t.ticks(6);
  // Six ticks at speed 4 leave the wave at its peak 255, so the deviation is 255·4 >> 6 = 15.
  EXPECT_EQ(t.channel(0).volume_offset, (255 * 4) >> 6);
  t.ticks(1);
  // Row 1 has no tremolo; on its tick 0 the deviation is folded into the channel volume, 32 + 15.
  EXPECT_EQ(t.channel(0).volume, 32 + 15);
}

// A row that goes on with the tremolo keeps its deviation on the row's first tick; a
// row that sets the volume, or ends the tremolo, starts from the channel volume.
TEST(XmEffects, TremoloDeviationAcrossRows) {
  struct Case {
    const char* what;
    XmNote row1;
    int volume_at_row1;  // channel volume + deviation on tick 0 of row 1
  };
  // -1: the deviation that row 0's last tick left stays.
  const Case cases[] = {
      {"7xx goes on", fx(kXmTremolo, 0), -1},
      {"7xx with an instrument", note(0, 1, 0, kXmTremolo, 0), 32},
      {"7xx with a set volume", note(0, 0, 0x30, kXmTremolo, 0), 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestSong t(1, {4});
    t.add_instrument(SampleDesc{.volume = 32});
    // Depth 8 gives a deviation of 255·8 >> 6 = 31 at the peak, so row 0 ends at 32 + 31 = 63.
    t.set(0, 0, 0, note(kC4, 1, 0, kXmTremolo, 0x48));  // speed 4, depth 8
    t.set(0, 1, 0, c.row1);
    t.start();
    std::vector<int> v;
    for (int tick = 0; tick < 7; ++tick) {
      t.ticks(1);
      v.push_back(t.channel(0).volume + t.channel(0).volume_offset);
    }
    ASSERT_EQ(v[5], 32 + ((255 * 8) >> 6)) << "row 0 ends at the sine's peak";
    // v[6] is tick 0 of row 1.
    EXPECT_EQ(v[6], c.volume_at_row1 < 0 ? v[5] : c.volume_at_row1);
  }
}

// Fx in the volume column makes the row a portamento row: the note is the slide's target
// and is not triggered.
TEST(XmEffects, VolumeColumnTonePortamentoSlidesToTheNote) {
  TestSong t(1, {4});
  t.add_instrument();
  t.set(0, 0, 0, note(kC4, 1));
  t.set(0, 1, 0, note(kC4 - 12, 0, 0xF4));  // speed 4 * 16: four semitones per tick
  t.start();
  t.ticks(6);
  int voice = t.channel(0).voice;
  std::vector<int> periods;
  for (int tick = 0; tick < 6; ++tick) {
    t.ticks(1);
    periods.push_back(t.channel(0).period);
  }
  EXPECT_EQ(t.channel(0).voice, voice) << "no trigger";
  EXPECT_EQ(t.channel(0).note, kC4 - 1) << "the channel keeps its note";
  // The target is real note 36: 7680 − 36·64 = 4608 + 12·64.
  EXPECT_EQ(t.channel(0).portamento_target, 4608 + 12 * 64);
  // Tick 0 does not slide; ticks 1 to 3 each add 64·4 = 256, reaching the target on tick 3, and
  // the slide stops there.
  EXPECT_EQ(periods, (std::vector<int>{4608, 4608 + 256, 4608 + 512, 4608 + 768, 4608 + 768, 4608 + 768}));
}

TEST(XmEffects, TonePortamentoKeepsTheOldNoteButResetsTheInstrument) {
  TestSong t(1, {4});
  t.add_instrument(SampleDesc{.volume = 50});
  t.add_instrument(SampleDesc{.volume = 20});
  t.set(0, 0, 0, note(kC4, 1, 0x20));
  // Instrument 2 on a portamento row: the channel keeps instrument 1 and its note, and takes its
  // volume from the sample already playing.
  t.set(0, 1, 0, note(kC4 + 12, 2, 0, kXmTonePortamento, 0x10));
  t.set(0, 2, 0, fx(kXmTonePortamento, 0xFF));
  t.start();
  t.ticks(6);
  int voice = t.channel(0).voice;
  t.ticks(1);
  // instrument is zero-based, so 0 is the pattern's instrument 1.
  EXPECT_EQ(t.channel(0).instrument, 0);
  EXPECT_EQ(t.channel(0).volume, 50) << "reset from the sample already playing";
  EXPECT_EQ(t.channel(0).portamento_target, 4608 - 12 * 64);
  EXPECT_EQ(t.channel(0).period, 4608);
  EXPECT_EQ(t.channel(0).voice, voice) << "no trigger";
  t.ticks(1);
  // Speed 0x10 = 16 moves the period by 16·4 = 64 on each tick after tick 0.
  EXPECT_EQ(t.channel(0).period, 4608 - 64);
  t.ticks(4);
  EXPECT_EQ(t.channel(0).period, 4608 - 5 * 64);
  t.ticks(2);
  // Row 2's 0xFF would move the period 1020 a tick, but only 7·64 = 448 remain, so it stops at the
  // target on its tick 1.
  EXPECT_EQ(t.channel(0).period, 4608 - 12 * 64) << "stops at the target";
}

TEST(XmEffects, PortamentoUpStopsAt56AndDownHasNoLimit) {
  TestSong t(1, {4});
  t.add_instrument();
  // Note 96 is real note 95, period 7680 − 95·64 = 1600, which five steps of 0xFF·4 = 1020 would
  // take far below 56.
  t.set(0, 0, 0, note(96, 1, 0, kXmPortamentoUp, 0xFF));
  t.set(0, 1, 0, fx(kXmPortamentoDown, 0xFF));
  t.start();
  t.ticks(6);
  EXPECT_EQ(t.channel(0).period, 56);
  t.ticks(6);
  // Row 1 adds 255·4 = 1020 on each of its five later ticks, with nothing clamping it at this
  // size.
  EXPECT_EQ(t.channel(0).period, 56 + 5 * 255 * 4);
}

TEST(XmEffects, EndlessSlidesStayInRange) {
  TestSong t(2, {2});
  t.add_instrument();
  t.set(0, 0, 0, note(kC4, 1, 0, kXmPortamentoDown, 0xFF));
  t.set(0, 1, 0, fx(kXmPortamentoDown, 0xFF));
  t.set(0, 1, 1, fx(kXmPatternBreak, 0x01));  // row 1 for ever
  t.song().default_tempo = 31;
  t.start();
  t.ticks(20000);
  // After 20000 ticks the period holds at 1 << 24 instead of growing on.
  EXPECT_EQ(t.channel(0).period, 1 << 24);
  // The step is that of 100 Hz, (100 << 32) / 44100, so the frequency is held there rather than
  // falling further.
  EXPECT_EQ(t.voice(0).increment_fraction, static_cast<uint32_t>((static_cast<uint64_t>(100) << 32) / 44100));
}

TEST(XmEffects, GlobalVolumeAndItsSlide) {
  TestSong t(1, {4});
  t.add_instrument();
  // 0x50 = 80 is over 64 and is clamped to 64.
  t.set(0, 0, 0, note(kC4, 1, 0, kXmGlobalVolume, 0x50));
  t.set(0, 1, 0, fx(kXmGlobalVolumeSlide, 0x03));
  t.start();
  t.ticks(1);
  EXPECT_EQ(t.player().state.global_volume, 64);
  t.ticks(11);
  // Slide 0x03 takes 3 off on each of row 1's five later ticks: 64 − 15.
  EXPECT_EQ(t.player().state.global_volume, 64 - 5 * 3);
}

TEST(XmEffects, SetFinetuneWritesTheSampleButNeverTheEmptyOne) {
  TestSong t(1, {4});
  t.add_instrument();
  // E57 stores 7 as the sample's finetune. Row 1 repeats it with instrument 9, which does not
  // exist, and the shared empty sample must stay at 0.
  t.set(0, 0, 0, note(kC4, 1, 0, kXmExtended, 0x57));
  t.set(0, 1, 0, note(kC4, 9, 0, kXmExtended, 0x57));  // no such instrument
  t.start();
  t.ticks(12);
  EXPECT_EQ(t.song().instruments[0].samples[0]->finetune, 7);
  EXPECT_EQ(xm_empty_sample()->finetune, 0);
}

TEST(XmEffects, EnvelopePosition) {
  TestSong t(1, {4});
  XmInstrument& ins = t.add_instrument();
  ins.volume_envelope = XmEnvelope{{{0, 64}, {10, 32}, {20, 0}}, 3, 0, 0, 0, kXmEnvelopeOn};
  t.set(0, 0, 0, note(kC4, 1, 0, kXmEnvelopePosition, 15));
  t.set(0, 1, 0, fx(kXmEnvelopePosition, 50));
  t.start();
  t.ticks(1);
  // Tick 15 lies halfway between points (10, 32) and (20, 0): 32 − 32·5 / 10 = 16, with point 2
  // the next to reach.
  EXPECT_EQ(t.channel(0).volume_envelope.output, 16);
  EXPECT_EQ(t.channel(0).volume_envelope.point, 2);
  t.ticks(6);
  // Position 50 is past the last point at tick 20, so the output is the last value and the
  // envelope is finished.
  EXPECT_EQ(t.channel(0).volume_envelope.output, 0);
  EXPECT_EQ(t.channel(0).volume_envelope.finished, 1);
}

TEST(XmVolumeColumn, TickZeroAndLaterTicks) {
  struct Case {
    uint8_t v;
    int volume0, panning0;  // after tick 0
    int volume1, panning1;  // after one later tick
  };
  // From volume 40, panning 100.
  const Case cases[] = {
      {0x10, 0, 100, 0, 100},   {0x50, 64, 100, 64, 100}, {0x55, 40, 100, 40, 100}, {0x63, 37, 100, 34, 100},
      {0x7F, 55, 100, 64, 100}, {0x83, 37, 100, 37, 100}, {0x9F, 55, 100, 55, 100}, {0xC3, 40, 48, 40, 48},
      {0xD5, 40, 95, 40, 90},   {0xE5, 40, 105, 40, 110}, {0x05, 40, 100, 40, 100},
  };
  // From volume 40: 0x10 sets 0, 0x50 sets 64, and 0x55, over 64, changes nothing. 0x63 takes 3
  // off on tick 0 and on each later tick, while 0x7F gives 55 and then clamps 70 to 64. 0x83 and
  // 0x9F act on tick 0 only, 0xC3 sets panning 3·16 = 48, and 0xD5 and 0xE5 move panning by 5 a
  // tick from tick 0.
  for (const Case& c : cases) {
    XmChannel ch{};
    ch.volume = 40;
    ch.panning = 100;
    xm_volume_column(&ch, c.v);
    EXPECT_EQ(ch.volume, c.volume0) << std::hex << int(c.v);
    EXPECT_EQ(ch.panning, c.panning0) << std::hex << int(c.v);
    xm_volume_column_tick(&ch, c.v);
    EXPECT_EQ(ch.volume, c.volume1) << std::hex << int(c.v);
    EXPECT_EQ(ch.panning, c.panning1) << std::hex << int(c.v);
  }
}

TEST(XmVolumeColumn, VibratoAndTonePortamento) {
  XmChannel ch{};
  xm_volume_column(&ch, 0xA7);
  xm_volume_column(&ch, 0xBF);
  EXPECT_EQ(ch.vibrato_speed, 7);
  EXPECT_EQ(ch.vibrato_depth, 15);
  EXPECT_EQ(ch.period_offset, 0) << "tick 0 sets the depth only";
  ch.vibrato_position = 16;
  xm_volume_column_tick(&ch, 0xBF);
  // This is the same peak as in the direct vibrato test: depth 15 at position 16, after which the
  // position moves on by speed 7.
  EXPECT_EQ(ch.period_offset, -116);
  EXPECT_EQ(ch.vibrato_position, 16 + 7);

  ch.note_period = 4000;
  ch.period = 4300;
  ch.update = kXmUpdateTrigger;
  // F2 sets speed 2·16 = 32, aims at the note's period and clears the trigger, so the note slides
  // rather than restarts.
  xm_volume_column(&ch, 0xF2);
  EXPECT_EQ(ch.portamento_speed, 32);
  EXPECT_EQ(ch.portamento_target, 4000);
  EXPECT_EQ(ch.update & kXmUpdateTrigger, 0);
  xm_volume_column_tick(&ch, 0xF2);
  // Each later tick moves the period 32·4 = 128 towards the target 4000.
  EXPECT_EQ(ch.period, 4300 - 128);
}

// Which effects share a parameter memory: the second row's zero parameter reuses what
// the first row set.
TEST(XmEffects, EffectMemories) {
  struct Case {
    const char* name;
    XmNote first, second;
    int period_change;  // over the second row's five later ticks
    int volume_change;
  };
  const Case cases[] = {
      {"A and 6 share the volume slide", fx(kXmVolumeSlide, 0x02), fx(kXmVibratoVolumeSlide, 0), 0, -10},
      {"A and 5 share the volume slide", fx(kXmVolumeSlide, 0x02), fx(kXmTonePortamentoVolumeSlide, 0), 0,
       -10},
      {"1 and 2 have their own memories", fx(kXmPortamentoUp, 0x01), fx(kXmPortamentoDown, 0), 0, 0},
      {"2 remembers", fx(kXmPortamentoDown, 0x01), fx(kXmPortamentoDown, 0), 5 * 4, 0},
      {"E1 and E2 have their own memories", fx(kXmExtended, 0x12), fx(kXmExtended, 0x20), 0, 0},
      {"E2 remembers", fx(kXmExtended, 0x22), fx(kXmExtended, 0x20), 2 * 4, 0},
      {"X2 remembers", fx(kXmExtraFinePortamento, 0x23), fx(kXmExtraFinePortamento, 0x20), 3, 0},
      {"EA and EB share", fx(kXmExtended, 0xA3), fx(kXmExtended, 0xB0), 0, -3},
  };
  for (const Case& c : cases) {
    TestSong t(1, {4});
    t.add_instrument(SampleDesc{.volume = 32});
    t.set(0, 0, 0, note(kC4, 1));
    t.set(0, 1, 0, c.first);
    t.set(0, 2, 0, c.second);
    t.start();
    // Twelve ticks play rows 0 and 1; the next six play row 2, whose changes are measured.
    t.ticks(12);
    int period = t.channel(0).period, volume = t.channel(0).volume;
    t.ticks(6);
    // Normal slides act on the five ticks after tick 0: A02 gives 2·5 = 10, and 2 with speed 1
    // gives 1·4·5 = 20. Fine slides act once: E22 gives 2·4 = 8, X23 gives 3, and EB0 takes EA3's
    // 3.
    EXPECT_EQ(t.channel(0).period - period, c.period_change) << c.name;
    EXPECT_EQ(t.channel(0).volume - volume, c.volume_change) << c.name;
  }
}

TEST(XmEffects, PanningEffects) {
  TestSong t(1, {4});
  t.add_instrument(SampleDesc{.panning = 128});
  // Set panning 0xF0 = 240.
  t.set(0, 0, 0, note(kC4, 1, 0, kXmSetPanning, 0xF0));
  t.set(0, 1, 0, fx(kXmPanningSlide, 0x04));
  t.set(0, 2, 0, fx(kXmExtended, 0x83));
  t.start();
  t.ticks(1);
  EXPECT_EQ(t.voice(0).panning, 0xF0);
  t.ticks(11);
  // 0x04 takes 4 off on each of row 1's five later ticks: 240 − 20.
  EXPECT_EQ(t.channel(0).panning, 0xF0 - 5 * 4);
  t.ticks(1);
  // E83 sets panning to 3·16 = 48 on tick 0 of row 2.
  EXPECT_EQ(t.voice(0).panning, 3 * 16);
}

}  // namespace
