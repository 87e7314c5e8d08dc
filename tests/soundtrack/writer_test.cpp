// The XM writer against an independent reader: cells packed in every shape, and a
// looping 16-bit sample that must come back frame for frame after delta coding.
#include <gtest/gtest.h>

#include "xm_reader.h"
#include "xm_writer.h"

namespace {

using soundtrack::XmCell;

// Two patterns of 2 and 3 rows on 4 channels (8 and 12 cells), an order list that reuses pattern
// 0, and a restart inside the three orders.
soundtrack::XmModuleData small_module() {
  soundtrack::XmModuleData m;
  m.channels = 4;
  m.orders = {0, 1, 0};
  m.restart = 1;
  for (int rows : {2, 3}) {
    soundtrack::XmPatternData p;
    p.rows = rows;
    p.cells.resize(static_cast<size_t>(rows * m.channels));
    m.patterns.push_back(p);
  }
  m.patterns[0].cells[0] = {49, 1, 0x40, 0x08, 0x80};          // all five fields: stored unpacked
  m.patterns[0].cells[1] = {soundtrack::kKeyOff, 0, 0, 0, 0};  // note only
  m.patterns[0].cells[6] = {0, 0, 0, 0x0E, 0xA1};              // effect and parameter
  // Cell 11 is row 2, channel 3 (2 * 4 + 3): the very end of the packed data, where the reader
  // checks the byte count.
  m.patterns[1].cells[11] = {96, 2, 0, 0, 0};                  // last cell of the pattern
  soundtrack::XmInstrumentData with_sample;
  with_sample.has_sample = true;
  // The frames swing between extremes: going from 32767 to -32767 needs a delta that only
  // round-trips through 16-bit wraparound. The loop at 2 + 5 ends exactly at frame 8.
  with_sample.sample.frames = {0, 32767, -32767, 12, -5, 1000, -1000, 7};
  with_sample.sample.loop_start = 2;
  with_sample.sample.loop_length = 5;
  // The second instrument has no sample and must read back with zero samples.
  m.instruments = {with_sample, soundtrack::XmInstrumentData{}};
  return m;
}

TEST(XmWriter, WritesCellsAndSamplesThatReadBackUnchanged) {
  const soundtrack::XmModuleData m = small_module();
  std::vector<uint8_t> bytes;
  ASSERT_EQ(soundtrack::write_xm(m, bytes), "");
  const ReadModule r = read_xm(bytes);
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.version, 0x0104);
  EXPECT_EQ(r.flags, 1);
  EXPECT_EQ(r.orders, (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(r.restart, 1);
  ASSERT_EQ(r.patterns.size(), 2u);
  for (size_t p = 0; p < 2; ++p)
    for (size_t i = 0; i < m.patterns[p].cells.size(); ++i) {
      const XmCell& want = m.patterns[p].cells[i];
      const ReadCell& got = r.patterns[p].cells[i];
      EXPECT_EQ(std::vector<int>({got.note, got.instrument, got.volume, got.effect, got.param}),
                std::vector<int>({want.note, want.instrument, want.volume, want.effect, want.param}))
          << "pattern " << p << " cell " << i;
    }
  ASSERT_EQ(r.instruments.size(), 2u);
  EXPECT_EQ(r.instruments[0].frames, m.instruments[0].sample.frames);
  EXPECT_TRUE(r.instruments[0].forward_loop);
  // These are frame counts: the reader halves the byte counts the writer stores.
  EXPECT_EQ(r.instruments[0].loop_start, 2u);
  EXPECT_EQ(r.instruments[0].loop_length, 5u);
  EXPECT_EQ(r.instruments[1].samples, 0);
}

TEST(XmWriter, RefusesModulesItCannotWriteFaithfully) {
  struct Case {
    const char* what;
    void (*spoil)(soundtrack::XmModuleData&);
  };
  // Each case spoils one field of a module that is otherwise writable. Restart 3 equals the order
  // count, one past the last index. Dropping one cell leaves 11 of 3 * 4. A loop length of 7 from
  // 2 reaches frame 9 of 8.
  const Case cases[] = {
      {"too many channels", [](soundtrack::XmModuleData& m) { m.channels = 34; }},
      {"empty order list", [](soundtrack::XmModuleData& m) { m.orders.clear(); }},
      {"order names a missing pattern", [](soundtrack::XmModuleData& m) { m.orders[1] = 7; }},
      {"restart beyond the order list", [](soundtrack::XmModuleData& m) { m.restart = 3; }},
      {"cells do not fill the rows", [](soundtrack::XmModuleData& m) { m.patterns[1].cells.pop_back(); }},
      {"loop beyond the sample",
       [](soundtrack::XmModuleData& m) { m.instruments[0].sample.loop_length = 7; }},
  };
  for (const Case& c : cases) {
    soundtrack::XmModuleData m = small_module();
    c.spoil(m);
    // The output starts non-empty, so a refused write must also clear it, not just leave it
    // unfilled.
    std::vector<uint8_t> bytes{1, 2, 3};
    EXPECT_NE(soundtrack::write_xm(m, bytes), "") << c.what;
    EXPECT_TRUE(bytes.empty()) << c.what;
  }
}

}  // namespace
