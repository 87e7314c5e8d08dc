// Notes, instruments, envelopes, fadeout and the voices a channel hands to the mixer.
#include <gtest/gtest.h>

#include <vector>

#include "music/xm_effects.h"
#include "xm_test_song.h"

namespace {

// Note numbers start at 1: with no relative note, note 49 is real note 48, and a relative note of
// 12 takes it to the 60 checked below.
constexpr uint8_t kC4 = 49;

TEST(XmChannelNotes, PeriodsAndFrequencies) {
  TestSong t(1, {4});
  t.add_instrument(SampleDesc{.finetune = -16, .relative_note = 12});
  t.set(0, 0, 0, note(kC4, 1));
  t.start();
  t.ticks(1);
  EXPECT_EQ(t.channel(0).real_note, 60);
  // A finetune of −16 adds 8 to the linear period 7680 − 60·64, so each finetune step moves the
  // period by half a unit.
  EXPECT_EQ(t.channel(0).period, 7680 - 60 * 64 + 8);
  // The note's frequency is below the 44100 Hz output rate, so the voice steps less than one frame
  // per output frame and only the 32-bit fraction is set.
  EXPECT_EQ(t.voice(0).increment, 0);
  EXPECT_GT(t.voice(0).increment_fraction, 0u);
  EXPECT_EQ(xm_amiga_period(48, 0), 1712);
  // On the Amiga table each finetune step moves the period a 128th of the way to the neighbouring
  // note: 127 stops just short of note 49, and −128 reaches note 47 exactly.
  EXPECT_EQ(xm_amiga_period(48, 127), 1712 + (xm_amiga_period(49, 0) - 1712) * 127 / 128);
  EXPECT_EQ(xm_amiga_period(48, -128), 1712 + (xm_amiga_period(47, 0) - 1712));
}

// Fractional part of hz / 44100 as a 32-bit fixed-point fraction; % binds tighter than <<, so the
// remainder is shifted before the division, e.g. 8363 gives 8363·2^32 / 44100.
uint32_t fraction_of(uint64_t hz) { return static_cast<uint32_t>((hz % 44100 << 32) / 44100); }

TEST(XmChannelNotes, FrequencyTables) {
  for (bool linear : {true, false}) {
    TestSong t(1, {4});
    t.song().flags = linear ? kXmLinearFrequencies : 0;
    t.add_instrument();
    t.set(0, 0, 0, note(kC4, 1));
    // Row 1 plays the same instrument three octaves higher, 36 real notes up.
    t.set(0, 1, 0, note(kC4 + 12 * 3, 1));
    t.start();
    t.ticks(1);
    // Real note 48 gives 7680 − 48·64 = 4608 with the linear table and 1712 with the Amiga one.
    EXPECT_EQ(t.channel(0).period, linear ? 4608 : 1712);
    // 8363 Hz with the linear table, 14317056 / 1712 = 8362 Hz with the Amiga table.
    EXPECT_EQ(t.voice(0).increment_fraction, fraction_of(linear ? 8363 : 8362));
    // Six ticks make a row here, so this reaches tick 0 of row 1.
    t.ticks(6);
    EXPECT_EQ(t.voice(0).increment, 1) << "three octaves up: 66904 Hz";
    // An octave halves the Amiga period, so three octaves take 1712 to 1712 / 8 = 214.
    EXPECT_EQ(t.voice(0).increment_fraction, fraction_of(linear ? 8363 * 8 : 14317056 / 214));
  }
}

// The linear table's frequencies are kept by period: periods that share a place in that
// store, asked for in turn, each still get their own, the same as on first asking.
TEST(XmChannelNotes, LinearFrequenciesOfPeriodsThatShareAPlace) {
  TestSong t(1, {4});
  t.song().flags = kXmLinearFrequencies;
  t.add_instrument();
  t.set(0, 0, 0, note(kC4, 1));
  t.start();
  t.ticks(1);
  XmPlayer& p = t.player();
  XmChannel& ch = p.channels[0];
  // Sets a period and offset by hand, flags the channel for a frequency update, and returns the
  // voice's step as one 32.32 fixed-point number, whole frames above the fraction, so that steps
  // compare directly.
  auto increment_at = [&](int32_t period, int32_t offset) {
    ch.period = period;
    ch.period_offset = offset;
    ch.update = kXmUpdateFrequency;
    xm_apply_channel(&p, &ch, nullptr);
    const XmVoice& v = p.voices[ch.voice];
    return uint64_t{static_cast<uint32_t>(v.increment)} << 32 | v.increment_fraction;
  };
  const uint64_t c4 = increment_at(4608, 0);
  const uint64_t octave_up = increment_at(4608 - 768, 0);
  const uint64_t far = increment_at(4608 + 1024, 0);       // the same place as 4608
  const uint64_t far_down = increment_at(4608 - 1024, 0);  // and again
  EXPECT_EQ(c4, uint64_t{8363 / 44100} << 32 | fraction_of(8363));
  EXPECT_EQ(octave_up, uint64_t{16726 / 44100} << 32 | fraction_of(16726));
  // A larger period is a lower frequency, so the lookup for 4608 + 1024 must not hand back the
  // value kept for 4608.
  EXPECT_LT(far, c4);
  EXPECT_GT(far_down, octave_up);
  for (int32_t round = 0; round < 3; ++round) {
    EXPECT_EQ(increment_at(4608, 0), c4);
    EXPECT_EQ(increment_at(4608 + 1024, 0), far);
    EXPECT_EQ(increment_at(4608 - 1024, 0), far_down);
    // 4608 − 700 − 68 = 3840 = 4608 − 768, the octave above, so the offset is taken off before the
    // lookup.
    EXPECT_EQ(increment_at(4608 - 700, 68), octave_up) << "the period less its offset counts";
  }
}

TEST(XmChannelNotes, KeyOffWithoutEnvelopeSilencesAtOnce) {
  TestSong t(1, {4});
  t.add_instrument();
  t.set(0, 0, 0, note(kC4, 1));
  t.set(0, 1, 0, note(kXmKeyOff));
  t.start();
  t.ticks(6);
  // 127 is the full voice volume: 64·64·65536·64·255 / 2^35 = 127.5, cut to 127, by the formula of
  // the VolumeFormula test.
  EXPECT_EQ(t.voice(0).volume, 127);
  t.ticks(1);
  // Tick 0 of row 1 takes the key off; with no volume envelope the volume drops to 0 on that same
  // tick.
  EXPECT_EQ(t.voice(0).volume, 0);
}

TEST(XmChannelNotes, NoteWithoutInstrumentOnAFreshChannelIsSilent) {
  TestSong t(1, {4});
  t.add_instrument();
  t.set(0, 0, 0, note(kC4));
  t.start();
  t.ticks(1);
  EXPECT_NE(t.voice(0).sample, nullptr);
  EXPECT_EQ(t.voice(0).volume, 0);
}

TEST(XmChannelNotes, NotesAbove96AreNoNotes) {
  TestSong t(1, {4});
  t.add_instrument();
  t.set(0, 0, 0, note(kC4, 1));
  // 98 and 254 lie above 96, so neither changes the note, the period or the voice through rows 1
  // and 2.
  t.set(0, 1, 0, note(98, 1));
  t.set(0, 2, 0, note(254));
  t.start();
  t.ticks(6);
  int voice = t.channel(0).voice;
  for (int i = 0; i < 12; ++i) {
    t.ticks(1);
    // note holds the zero-based note, one less than the number written in the pattern.
    EXPECT_EQ(t.channel(0).note, kC4 - 1);
    EXPECT_EQ(t.channel(0).period, 4608);
    EXPECT_EQ(t.channel(0).voice, voice);
  }
}

TEST(XmChannelNotes, InstrumentBeyondTheSongPlaysTheEmptySample) {
  TestSong t(1, {4});
  t.add_instrument();
  // Instrument 7 is out of range when only one instrument is loaded.
  t.set(0, 0, 0, note(kC4, 7));
  t.start();
  t.ticks(1);
  EXPECT_EQ(t.voice(0).sample, xm_empty_sample());
  EXPECT_EQ(t.voice(0).volume, 0);
}

TEST(XmEnvelopes, SustainHoldsUntilKeyOffThenFadeout) {
  TestSong t(1, {64});
  XmInstrument& ins = t.add_instrument();
  // Points are (tick, value); with 3 points the envelope holds at point 1, tick 4 and value 32.
  ins.volume_envelope =
      XmEnvelope{{{0, 64}, {4, 32}, {8, 0}}, 3, 1, 0, 0, kXmEnvelopeOn | kXmEnvelopeSustain};
  // Each tick from the key off takes 4096 off a fadeout volume that starts at 65536.
  ins.fadeout = 4096;
  t.set(0, 0, 0, note(kC4, 1));
  t.set(0, 2, 0, note(kXmKeyOff));
  t.start();
  std::vector<int> outputs;
  for (int i = 0; i < 18; ++i) {
    t.ticks(1);
    outputs.push_back(t.channel(0).volume_envelope.output);
  }
  // Down to the sustain point, held, then on to the last point after the key off.
  EXPECT_EQ(outputs, (std::vector<int>{64, 56, 48, 40, 32, 32, 32, 32, 32, 32, 32, 32, 32, 24, 16, 8, 0, 0}));
  // The key off lands on output index 12, tick 0 of row 2; that tick and the five after it make
  // six fadeout steps.
  EXPECT_EQ(t.channel(0).fadeout_volume, 65536 - 6 * 4096);
  EXPECT_EQ(t.channel(0).volume_envelope.finished, 1);
}

TEST(XmEnvelopes, LoopAndPanning) {
  TestSong t(1, {64});
  XmInstrument& ins = t.add_instrument(SampleDesc{.panning = 128});
  // This envelope loops from point 1 to point 2. On reaching tick 4 it goes back to tick 2, so
  // point 2's value 0 is never output and the volume swings 64, 32, 64.
  ins.volume_envelope = XmEnvelope{{{0, 0}, {2, 64}, {4, 0}}, 3, 0, 1, 2, kXmEnvelopeOn | kXmEnvelopeLoop};
  ins.panning_envelope = XmEnvelope{{{0, 0}, {2, 64}}, 2, 0, 0, 0, kXmEnvelopeOn};
  t.set(0, 0, 0, note(kC4, 1));
  t.start();
  std::vector<int> volume, panning;
  for (int i = 0; i < 9; ++i) {
    t.ticks(1);
    volume.push_back(t.channel(0).volume_envelope.output);
    panning.push_back(t.voice(0).panning);
  }
  EXPECT_EQ(volume, (std::vector<int>{0, 32, 64, 32, 64, 32, 64, 32, 64}));
  // Centre 128, envelope -32..32 scaled by (128 - |128 - 128|) / 32 = 4.
  EXPECT_EQ(panning, (std::vector<int>{0, 128, 255, 255, 255, 255, 255, 255, 255}));
}

TEST(XmEnvelopes, PointsOutOfTickOrderStayInRange) {
  TestSong t(1, {64});
  XmInstrument& ins = t.add_instrument();
  ins.volume_envelope = XmEnvelope{{{10, 0}, {5, 64}, {0, 0}}, 3, 0, 0, 0, kXmEnvelopeOn};
  t.set(0, 0, 0, note(kC4, 1));
  t.start();
  for (int i = 0; i < 3000; ++i) {
    t.ticks(1);
    ASSERT_GE(t.channel(0).volume_envelope.output, 0);
    ASSERT_LE(t.channel(0).volume_envelope.output, 64);
  }
}

TEST(XmVoices, NewNoteHandsTheSoundingVoiceOver) {
  TestSong t(2, {8});
  t.add_instrument();
  t.set(0, 0, 1, note(kC4, 1));
  t.set(0, 1, 1, note(kC4 + 1, 1));
  t.set(0, 2, 1, note(kC4 + 2, 1));
  XmPlayer& p = t.start();
  t.ticks(1);
  EXPECT_EQ(t.channel(1).voice, 1);
  // Set by hand as if the mixer had played 300 frames, to see what the hand-over keeps.
  p.voices[1].position = 300;
  p.voices[1].left_gain = 100 * 256;
  t.ticks(6);
  // The second note takes voice 33 and the third returns to voice 1, so the old note can fade on
  // one voice while the new one starts on the other.
  EXPECT_EQ(t.channel(1).voice, 33);
  const XmVoice& old = p.voices[1];
  const XmVoice& now = p.voices[33];
  EXPECT_EQ(old.position, 300) << "the old voice keeps playing";
  EXPECT_EQ(old.volume, 0);
  EXPECT_EQ(old.left_target, 0);
  EXPECT_EQ(old.right_target, 0);
  EXPECT_EQ(old.left_gain, 100 * 256) << "and fades out from where it was";
  EXPECT_EQ(now.index, 33);
  EXPECT_EQ(now.position, 0);
  EXPECT_EQ(now.left_gain, 0) << "the new note fades in";
  EXPECT_EQ(now.volume, 127);
  EXPECT_EQ(now.left_target, 127 * 128 / 255);
  t.ticks(6);
  EXPECT_EQ(t.channel(1).voice, 1);
}

TEST(XmVoices, VolumeFormula) {
  TestSong t(1, {4});
  t.add_instrument();
  t.set(0, 0, 0, note(kC4, 1, 0x30, kXmGlobalVolume, 0x20));  // volume 32, global 32
  t.start();
  t.ticks(1);
  // 64 x 32 x 65536 x 32 x 255 / 2^35 = 31.875
  EXPECT_EQ(t.voice(0).volume, 31);
  t.set(0, 1, 0, fx(kXmSetVolume, 0xFF));  // beyond 64: processed as it comes
  t.ticks(6);
  EXPECT_EQ(t.voice(0).volume, 254);  // 64 x 255 x 65536 x 32 x 255 / 2^35
}

}  // namespace
