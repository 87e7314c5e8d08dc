// The generated soundtrack as the demo needs it: an XM our loader reads, whose cues
// for the scene sit where the picture expects them, and which loops after the climax.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xm_reader.h"

namespace {

constexpr int kRate = 44100;

const ReadModule& soundtrack() {
  static const ReadModule m = read_xm(read_binary_file(KELVARON_SOUNDTRACK_XM));
  return m;
}

// Row starts in seconds, over one pass of the order list, for a module that keeps its
// header's speed and BPM (checked below): each tick lasts floor(110250 / BPM) frames.
std::vector<std::vector<double>> row_times(const ReadModule& m) {
  const double row_seconds = m.tempo * (110250 / m.bpm) / static_cast<double>(kRate);
  std::vector<std::vector<double>> times;
  double t = 0;
  for (int o = 0; o < m.song_length; ++o) {
    times.emplace_back();
    for (int r = 0; r < m.patterns[static_cast<size_t>(m.orders[static_cast<size_t>(o)])].rows; ++r)
      times.back().push_back(t), t += row_seconds;
  }
  times.emplace_back(1, t);  // the end of the pass
  return times;
}

struct Hit {
  int order, row;
  double seconds;
};

std::vector<Hit> hits(const ReadModule& m, int channel, int instrument) {
  const auto times = row_times(m);
  std::vector<Hit> out;
  for (int o = 0; o < m.song_length; ++o)
    for (size_t r = 0; r < times[static_cast<size_t>(o)].size(); ++r)
      if (m.cell(o, static_cast<int>(r), channel).instrument == instrument)
        out.push_back({o, static_cast<int>(r), times[static_cast<size_t>(o)][r]});
  return out;
}

TEST(SoundtrackModule, IsAWellFormedXmWithThirtyTwoChannelsAndTheLinearTable) {
  const ReadModule& m = soundtrack();
  ASSERT_EQ(m.error, "");
  EXPECT_EQ(m.version, 0x0104);
  EXPECT_EQ(m.channels, 32);
  EXPECT_EQ(m.flags & 1, 1);
  EXPECT_GE(m.instruments.size(), 34u);
  for (const ReadInstrument& ins : m.instruments) {
    EXPECT_LE(ins.samples, 16);
    if (ins.loop_length) {
      EXPECT_LE(ins.loop_start + ins.loop_length, ins.frames.size());
    }
  }
}

TEST(SoundtrackModule, OnePassLastsFourToSevenMinutesAndLoopsBackAfterTheCues) {
  const ReadModule& m = soundtrack();
  ASSERT_EQ(m.error, "");
  for (const ReadPattern& p : m.patterns)
    for (const ReadCell& c : p.cells) {
      EXPECT_NE(c.effect, 0x0F) << "speed or BPM changes would move the cues";
      EXPECT_NE(c.effect, 0x0B) << "position jumps would change the pass";
      EXPECT_NE(c.effect, 0x0D) << "pattern breaks would change the pass";
    }
  const auto times = row_times(m);
  const double pass = times.back().front();
  EXPECT_GE(pass, 240.0);
  EXPECT_LE(pass, 420.0);
  // The loop returns past the climax, so the light shafts, orbits and glow are not
  // set off again on the second time round.
  ASSERT_GT(m.restart, 0);
  ASSERT_LT(m.restart, m.song_length);
  const std::vector<Hit> glow = hits(m, 26, 34);
  ASSERT_FALSE(glow.empty());
  EXPECT_GT(m.restart, glow.back().order);
}

TEST(SoundtrackModule, CuesFireOncePerPassAroundTheClimaxInTheirOrder) {
  const ReadModule& m = soundtrack();
  ASSERT_EQ(m.error, "");
  const std::vector<Hit> shafts = hits(m, 25, 32), orbits = hits(m, 25, 33), glow = hits(m, 26, 34);
  ASSERT_EQ(shafts.size(), 1u);
  ASSERT_EQ(orbits.size(), 1u);
  ASSERT_EQ(glow.size(), 1u);
  EXPECT_GE(shafts[0].seconds, 50.0);
  EXPECT_LE(shafts[0].seconds, 70.0);
  EXPECT_GE(orbits[0].seconds - shafts[0].seconds, 5.0);
  EXPECT_LE(orbits[0].seconds - shafts[0].seconds, 15.0);
  EXPECT_GE(glow[0].seconds - orbits[0].seconds, 1.0);
  EXPECT_LE(glow[0].seconds - orbits[0].seconds, 10.0);
}

TEST(SoundtrackModule, ThePulseDrumKeepsTheBeatFromJustBeforeTheClimax) {
  const ReadModule& m = soundtrack();
  ASSERT_EQ(m.error, "");
  const std::vector<Hit> pulses = hits(m, 20, 9), shafts = hits(m, 25, 32);
  ASSERT_EQ(shafts.size(), 1u);
  EXPECT_GE(pulses.size(), 100u);
  ASSERT_FALSE(pulses.empty());
  EXPECT_LT(pulses.front().seconds, shafts[0].seconds);
  EXPECT_GT(pulses.front().seconds, shafts[0].seconds - 10.0);
  for (const Hit& h : pulses) {
    EXPECT_EQ(h.row % 4, 0) << "off the beat at order " << h.order << " row " << h.row;
    EXPECT_NE(m.cell(h.order, h.row, 20).note, 0) << "a pulse must be a drum hit, not a silent marker";
  }
}

}  // namespace
