// The module loader: cell decoding, pattern slots, instruments, sample decoding, and
// the refusals and clamps that keep a hostile file in bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "music/xm_file_io.h"
#include "music/xm_load.h"
#include "xm_test_file.h"

namespace {

struct SongDeleter {
  void operator()(XmSong* s) const { xm_free(s); }
};
using SongPtr = std::unique_ptr<XmSong, SongDeleter>;

SongPtr load(const XmFile& f, std::string* reason = nullptr) { return SongPtr(load_bytes(f.bytes, reason)); }

std::string refusal(const XmFile& f) {
  std::string reason;
  SongPtr song = load(f, &reason);
  EXPECT_EQ(song, nullptr);
  return reason;
}

TEST(XmLoader, DecodesPackedAndUnpackedCells) {
  XmFile f(2, {0}, 1, 0);
  f.pattern(2, {0x80,                             // mask without fields: empty cell
                0x9F, 97, 129, 0x10, 0x0C, 0x40,  // all five fields
                49, 128, 0x20, 0x0F, 0x06,        // unpacked: note first
                0x88, 0x0E});                     // effect only
  SongPtr song = load(f);
  ASSERT_NE(song, nullptr);
  const XmPattern& p = song->patterns[0];
  ASSERT_EQ(p.rows, 2);
  const XmNote expected[4] = {{0, 0, 0, 0, 0},
                              {kXmKeyOff, 0, 0x10, 0x0C, 0x40},  // 97 -> key off, 129 -> 0
                              {49, 128, 0x20, 0x0F, 0x06},       // 128 stays
                              {0, 0, 0, 0x0E, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(std::memcmp(&p.cells[i], &expected[i], sizeof(XmNote)), 0) << "cell " << i;
  }
}

TEST(XmLoader, PatternSlotsCoverTheOrdersWithinTheSongLength) {
  // Orders name pattern 3 within the song length, pattern 9 only after it.
  XmFile f(4, {0, 3, 1}, 2, 0);
  f.bytes[80 + 3] = 9;
  f.pattern(32, {});  // packed size 0: empty
  f.pattern(8, std::vector<uint8_t>(8 * 4, 0x80));
  SongPtr song = load(f);
  ASSERT_NE(song, nullptr);
  ASSERT_EQ(song->pattern_count, 4);
  EXPECT_EQ(song->patterns[0].rows, 32);
  EXPECT_EQ(song->patterns[0].cells.size(), 32u * 4);
  EXPECT_EQ(song->patterns[1].rows, 8);
  for (int i : {2, 3}) {
    EXPECT_EQ(song->patterns[i].rows, 64);
    EXPECT_EQ(song->patterns[i].cells.size(), 64u * 4);
  }
  EXPECT_EQ(song->orders[3], 9);  // all 256 order bytes are kept
}

TEST(XmLoader, InstrumentWithoutSamplesIsFollowedDirectlyByTheNext) {
  XmFile f(1, {0}, 1, 2);
  f.pattern(1, {0x80});
  f.instrument({}, 29);
  SampleFile s;
  s.length = 4;
  s.data = {1, 1, 1, 1};
  f.instrument({s});
  SongPtr song = load(f);
  ASSERT_NE(song, nullptr);
  EXPECT_EQ(song->instruments[0].sample_count, 0);
  EXPECT_EQ(song->instruments[0].samples[0], xm_empty_sample());
  ASSERT_EQ(song->instruments[1].sample_count, 1);
  const XmSample& d = *song->instruments[1].samples[0];
  EXPECT_EQ(d.length, 4u);
  EXPECT_EQ(d.data[3], 4 << 8);
  EXPECT_EQ(song->instruments[1].samples[1], xm_empty_sample());
}

TEST(XmLoader, EightBitDeltasWrapBeforeTheShift) {
  XmFile f(1, {0}, 1, 1);
  f.pattern(1, {0x80});
  SampleFile s;
  s.length = 3;
  s.data = {0x7F, 0x7F, 0x02};
  f.instrument({s});
  SongPtr song = load(f);
  ASSERT_NE(song, nullptr);
  const XmSample& d = *song->instruments[0].samples[0];
  EXPECT_EQ(d.data[0], 0x7F00);
  EXPECT_EQ(d.data[1], -512);  // 0xFE00
  EXPECT_EQ(d.data[2], 0);
  EXPECT_EQ(d.data.size(), 3u + 8);
  EXPECT_EQ(d.loop_start, 0u);  // no loop: the loop fields cover the whole sample
  EXPECT_EQ(d.loop_length, 3u);
}

struct LoopCase {
  const char* name;
  uint8_t type;
  uint32_t bytes, loop_start, loop_length;  // as in the file
  XmLoopKind kind;
  uint32_t frames, start, length;
  int guard_source;  // frame copied into frame start + length, -1 for none
};

TEST(XmLoader, SampleLoopsAndGuardFrames) {
  const LoopCase cases[] = {
      {"forward", 0x01, 40, 10, 20, XmLoopKind::Forward, 40, 10, 20, 10},
      {"ping-pong", 0x02, 40, 10, 20, XmLoopKind::PingPong, 40, 10, 20, 29},
      {"both bits: ping-pong", 0x03, 40, 10, 20, XmLoopKind::PingPong, 40, 10, 20, 29},
      {"loop length 0: no loop", 0x01, 40, 10, 0, XmLoopKind::None, 40, 0, 40, -1},
      {"16-bit halves", 0x11, 1000, 100, 200, XmLoopKind::Forward, 500, 50, 100, 50},
      {"loop past the end is clamped", 0x01, 40, 30, 50, XmLoopKind::Forward, 40, 30, 10, 30},
      {"loop start past the end: no loop", 0x01, 40, 60, 10, XmLoopKind::None, 40, 0, 40, -1},
  };
  for (const LoopCase& c : cases) {
    XmFile f(1, {0}, 1, 1);
    f.pattern(1, {0x80});
    SampleFile s;
    s.length = c.bytes, s.loop_start = c.loop_start, s.loop_length = c.loop_length;
    s.type = c.type;
    s.data.assign(c.bytes, 1);  // rising ramp after decoding
    f.instrument({s});
    SongPtr song = load(f);
    ASSERT_NE(song, nullptr) << c.name;
    const XmSample& d = *song->instruments[0].samples[0];
    EXPECT_EQ(d.loop_kind, c.kind) << c.name;
    EXPECT_EQ(d.length, c.frames) << c.name;
    EXPECT_EQ(d.loop_start, c.start) << c.name;
    EXPECT_EQ(d.loop_length, c.length) << c.name;
    int16_t guard = d.data[c.start + c.length];
    EXPECT_EQ(guard, c.guard_source < 0 ? 0 : d.data[static_cast<size_t>(c.guard_source)]) << c.name;
  }
}

TEST(XmLoader, OddSixteenBitLengthKeepsTheNextSampleAligned) {
  XmFile f(1, {0}, 1, 1);
  f.pattern(1, {0x80});
  SampleFile odd, next;
  odd.type = 0x10, odd.length = 5, odd.data = {0x00, 0x01, 0x00, 0x01, 0xEE};
  next.length = 2, next.data = {0x05, 0x01};
  f.instrument({odd, next});
  SongPtr song = load(f);
  ASSERT_NE(song, nullptr);
  const XmSample& a = *song->instruments[0].samples[0];
  const XmSample& b = *song->instruments[0].samples[1];
  EXPECT_EQ(a.length, 2u);
  EXPECT_EQ(a.data[1], 0x0200);
  EXPECT_EQ(b.data[0], 0x0500);
  EXPECT_EQ(b.data[1], 0x0600);
}

TEST(XmLoader, SixteenSamplesLoadSeventeenAreRefused) {
  for (int n : {16, 17}) {
    XmFile f(1, {0}, 1, 1);
    f.pattern(1, {0x80});
    f.instrument(std::vector<SampleFile>(static_cast<size_t>(n)));
    std::string reason;
    SongPtr song = load(f, &reason);
    EXPECT_EQ(song != nullptr, n == 16) << n;
    if (n == 17) {
      EXPECT_EQ(reason, "instrument 1 has 17 samples (at most 16)");
    }
  }
}

// Every refusal of a file, each from a small file that is whole but for its one fault.
// (The stream's own failures, no file operations and a file that does not open, are
// with the file operations and the tool.)
TEST(XmLoader, EachRefusalNamesItsFault) {
  XmFile good(2, {0}, 1, 1);
  good.pattern(1, {0x80, 0x80});
  good.instrument({});
  auto with = [&](size_t at, std::vector<uint8_t> v) {
    XmFile f = good;
    for (size_t i = 0; i < v.size(); ++i) f.bytes[at + i] = v[i];
    return f;
  };
  auto le32 = [](uint32_t v) {
    return std::vector<uint8_t>{static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                                static_cast<uint8_t>(v >> 24)};
  };
  auto cut = [&](size_t n) {
    XmFile f = good;
    f.bytes.resize(n);
    return f;
  };
  XmFile rows(1, {0}, 1, 0);
  rows.pattern(257, {});
  XmFile samples(1, {0}, 1, 1);
  samples.pattern(1, {0x80});
  samples.instrument(std::vector<SampleFile>(17));
  // Two instruments, the first with a sample: its header's size field is at 347.
  XmFile sampled(2, {0}, 1, 2);
  sampled.pattern(1, {0x80, 0x80});
  SampleFile sample;
  sample.length = 4;
  sample.data = {1, 2, 3, 4};
  sampled.instrument({sample});
  sampled.instrument({});
  auto sized = [&](XmFile f, size_t at, uint32_t size) {
    for (size_t i = 0; i < 4; ++i) f.bytes[at + i] = static_cast<uint8_t>(size >> (8 * i));
    return f;
  };
  const size_t header_size = 60, song_length = 64, channels = 68, patterns = 70, instruments = 72;
  const size_t instrument_size = 347;  // the first instrument header's size field
  const uint32_t past = static_cast<uint32_t>(good.bytes.size() - instrument_size + 1);
  struct Case {
    const char* what;
    XmFile file;
    const char* reason;
  };
  const Case cases[] = {
      {"signature", with(9, {'m'}), "not an XM module (no \"Extended Module: \" signature)"},
      {"shorter than the signature", cut(10), "not an XM module (no \"Extended Module: \" signature)"},
      {"cut in the module header", cut(200), "file truncated in the module header"},
      {"header size past the end", with(header_size, {0xF0, 0xFF, 0xFF, 0xFF}),
       "file truncated in the module header (its size, 4294967280 bytes, runs past the end of the file)"},
      {"header size one past the end", with(header_size, le32(static_cast<uint32_t>(good.bytes.size() - 59))),
       "file truncated in the module header (its size, 551 bytes, runs past the end of the file)"},
      {"instrument header size past the end", sized(good, instrument_size, 0xFFFFFFF0),
       "file truncated in the header of instrument 1 (its size, 4294967280 bytes, runs past the end of the "
       "file)"},
      {"instrument header size one past the end", sized(good, instrument_size, past),
       "file truncated in the header of instrument 1 (its size, 264 bytes, runs past the end of the file)"},
      {"sampled instrument header size past the end", sized(sampled, instrument_size, 0xFFFFFFF0),
       "file truncated in the header of instrument 1 (its size, 4294967280 bytes, runs past the end of the "
       "file)"},
      {"33 channels", with(channels, {33, 0}), "unsupported channel count 33 (1 to 32)"},
      {"no channels", with(channels, {0, 0}), "unsupported channel count 0 (1 to 32)"},
      {"65535 channels", with(channels, {0xFF, 0xFF}), "unsupported channel count 65535 (1 to 32)"},
      {"129 instruments", with(instruments, {129, 0}), "unsupported instrument count 129 (0 to 128)"},
      {"65535 instruments", with(instruments, {0xFF, 0xFF}), "unsupported instrument count 65535 (0 to 128)"},
      {"257 patterns", with(patterns, {1, 1}), "unsupported pattern count 257 (at most 256)"},
      {"65535 patterns", with(patterns, {0xFF, 0xFF}), "unsupported pattern count 65535 (at most 256)"},
      {"empty order list", with(song_length, {0, 0}), "the order list is empty"},
      {"257 rows", rows, "pattern 0 has 257 rows (at most 256)"},
      {"17 samples", samples, "instrument 1 has 17 samples (at most 16)"},
      {"older version", with(58, {0x02, 0x01, 0, 0xFF, 0xFF, 0xFF}),
       "file truncated in the module header (its size, 4294967040 bytes, runs past the end of the file) "
       "(format version 0x0102, read as 0x0104)"},
  };
  for (const Case& c : cases) EXPECT_EQ(refusal(c.file), c.reason) << c.what;
}

// What the format allows beyond the model's table but still plainly makes a song: a song
// length over 256 plays the 256 entries of the order table, and keeps the header's
// value; the restart position and counts are read unsigned.
TEST(XmLoader, SongLengthOverTheOrderTablePlaysTheTable) {
  for (uint16_t length : {257, 32768, 65535}) {
    XmFile f(1, std::vector<uint8_t>(256, 0), 1, 0);
    f.bytes[64] = static_cast<uint8_t>(length), f.bytes[65] = static_cast<uint8_t>(length >> 8);
    f.bytes[66] = 0xFF, f.bytes[67] = 0xFF;  // restart 65535: outside the song
    f.pattern(1, {0x80});
    std::string reason;
    SongPtr song = load(f, &reason);
    ASSERT_NE(song, nullptr) << length << ": " << reason;
    EXPECT_EQ(song->song_length, 256);
    EXPECT_EQ(song->header_song_length, length);
    EXPECT_EQ(song->restart_position, 0);
  }
}

// The header's BPM is kept up to 255, the most the F effect can set; above, it is 255.
TEST(XmLoader, HeaderBpmAboveWhatTheEffectSetsIs255) {
  for (int bpm : {255, 256, 29816, 65535}) {
    XmFile f(1, {0}, 1, 0, 6, bpm);
    f.pattern(1, {0x80});
    SongPtr song = load(f);
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->default_bpm, std::min(bpm, 255)) << bpm;
  }
}

// A pattern's packed size says where the next pattern starts, whatever its rows need:
// data beyond the rows is skipped, rows beyond the data are empty, and a pattern of 0
// rows skips its data too.
TEST(XmLoader, PackedSizeBoundsEachPattern) {
  struct Case {
    const char* what;
    int rows;
    std::vector<uint8_t> packed;
    std::vector<uint8_t> notes;  // of pattern 0's rows, channel 0
  };
  const Case cases[] = {
      {"more data than rows", 2, {0x81, 49, 0x80, 0x81, 50, 0x81, 51}, {49, 0}},
      {"less data than rows", 4, {0x81, 49}, {49, 0, 0, 0}},
      {"a cell cut by the size", 2, {0x80, 52, 1}, {0, 52}},
      {"no rows", 0, {0x81, 49, 0x81, 50}, std::vector<uint8_t>(64, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    XmFile f(1, {0, 1}, 2, 0);
    f.pattern(c.rows, c.packed);
    f.pattern(2, {0x81, 61, 0x81, 62});
    SongPtr song = load(f);
    ASSERT_NE(song, nullptr);
    const XmPattern& p = song->patterns[0];
    ASSERT_EQ(p.rows, static_cast<int>(c.notes.size()));
    for (size_t r = 0; r < c.notes.size(); ++r) EXPECT_EQ(p.cells[r].note, c.notes[r]) << "row " << r;
    ASSERT_EQ(song->patterns[1].rows, 2);
    EXPECT_EQ(song->patterns[1].cells[0].note, 61);
    EXPECT_EQ(song->patterns[1].cells[1].note, 62);
  }
}

// A file that ends early keeps what it holds: the patterns and instruments before the
// cut, samples cut to the bytes present, everything after it empty.
TEST(XmLoader, TruncatedFilesKeepWhatIsThere) {
  XmFile f(1, {0, 1}, 2, 2);
  f.pattern(1, {0x81, 49});
  f.pattern(2, {0x81, 50, 0x81, 51});
  SampleFile a;
  a.length = 100;
  a.type = 0x01;  // forward loop over the last 40 frames
  a.loop_start = 60;
  a.loop_length = 40;
  a.data.assign(100, 1);  // deltas: a rising ramp
  f.instrument({a});
  size_t second_instrument = f.bytes.size();
  SampleFile b;
  b.length = 50;
  b.data.assign(50, 2);
  f.instrument({b});
  size_t a_data = second_instrument - 100;

  struct Case {
    const char* what;
    size_t cut;             // bytes kept
    int rows_of_pattern_1;  // 64: lost, played as empty
    uint32_t a_length;      // frames of instrument 1's sample (0: no sample)
    uint32_t a_loop_end;
    uint32_t b_length;
  };
  const Case cases[] = {
      {"inside the second pattern's header", 336 + 11 + 4, 64, 0, 0, 0},
      {"inside the first instrument's header", 336 + 11 + 13 + 100, 2, 0, 0, 0},
      {"inside the first sample header", a_data - 20, 2, 0, 0, 0},
      {"before the loop", a_data + 30, 2, 30, 30, 0},
      {"inside the loop", a_data + 80, 2, 80, 80, 0},
      {"inside the second sample", f.bytes.size() - 20, 2, 100, 100, 30},
      {"nothing cut", f.bytes.size(), 2, 100, 100, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes(f.bytes.begin(), f.bytes.begin() + static_cast<long>(c.cut));
    std::string reason;
    SongPtr song(load_bytes(bytes, &reason));
    ASSERT_NE(song, nullptr) << reason;
    EXPECT_EQ(song->patterns[0].cells[0].note, 49);
    EXPECT_EQ(song->patterns[1].rows, c.rows_of_pattern_1);
    ASSERT_EQ(song->instrument_count, 2);
    const XmSample& sa = *song->instruments[0].samples[0];
    const XmSample& sb = *song->instruments[1].samples[0];
    EXPECT_EQ(sa.length, c.a_length);
    EXPECT_EQ(sa.loop_start + sa.loop_length, c.a_loop_end);
    EXPECT_EQ(sb.length, c.b_length);
    if (c.a_length > 0) {
      EXPECT_EQ(sa.data.size(), c.a_length + 8u);
      EXPECT_EQ(sa.data[c.a_length - 1], static_cast<int16_t>(c.a_length << 8));
    }
  }
}

// Header fields that promise more than the file holds cannot make the loader allocate
// more than the file fills.
TEST(XmLoader, HostileLengthsAllocateOnlyWhatTheFileHolds) {
  SampleFile huge;
  huge.length = 0xFFFFFFF0;  // far more than the file holds
  huge.type = 0x10;          // 16-bit
  huge.data = {1, 0, 2, 0, 3};
  XmFile lengths(1, {0}, 1, 2);
  lengths.pattern(1, {0x80});
  lengths.instrument(std::vector<SampleFile>(16, huge));
  lengths.instrument({huge});
  XmFile header_size = lengths;
  size_t first_instrument = 336 + 10;
  for (int k = 0; k < 4; ++k) header_size.bytes[first_instrument + k] = k == 3 ? 0x7F : 0xFF;
  std::string reason;
  SongPtr song = load(lengths, &reason);
  ASSERT_NE(song, nullptr) << reason;
  size_t bytes = 0;
  for (const XmInstrument& ins : song->instruments)
    for (const XmSample& smp : ins.sample_store) bytes += smp.data.size() * sizeof(int16_t);
  EXPECT_LE(bytes, lengths.bytes.size() + 17 * 8 * sizeof(int16_t))
      << "a 16-bit frame per two bytes present, plus the guard frames";
  // A header size past the end is refused before any sample is read.
  EXPECT_EQ(refusal(header_size),
            "file truncated in the header of instrument 1 (its size, 2147483647 bytes, runs past the end of "
            "the file)");
}

TEST(XmLoader, TruncatedCellsStayEmpty) {
  XmFile f(2, {0}, 1, 0);
  f.pattern(4, {0x81, 49});  // one cell, the file ends there
  SongPtr song = load(f);
  ASSERT_NE(song, nullptr);
  EXPECT_EQ(song->patterns[0].cells[0].note, 49);
  for (size_t i = 1; i < 8; ++i) EXPECT_EQ(song->patterns[0].cells[i].note, 0);
}

TEST(XmLoader, ZeroRowPatternIsSixtyFourEmptyRows) {
  XmFile f(2, {0}, 1, 0);
  f.pattern(0, {});
  SongPtr song = load(f);
  ASSERT_NE(song, nullptr);
  EXPECT_EQ(song->patterns[0].rows, 64);
  EXPECT_EQ(song->patterns[0].cells.size(), 128u);
}

TEST(XmLoader, EnvelopesAreKeptInsideTheirPoints) {
  XmFile f(1, {0}, 1, 1);
  f.pattern(1, {0x80});
  size_t start = f.bytes.size();
  SampleFile s;
  f.instrument({s});
  uint8_t* ins = f.bytes.data() + start;
  ins[129 + 2] = 200;          // first volume point's y
  ins[225] = 30;               // volume points: more than 12
  ins[226] = 1;                // panning points: too few
  ins[227] = 12;               // volume sustain beyond the points
  ins[228] = 2, ins[229] = 5;  // volume loop 2..5
  ins[233] = kXmEnvelopeOn | kXmEnvelopeSustain | kXmEnvelopeLoop;
  ins[234] = kXmEnvelopeOn;
  ins[239] = 0x34, ins[240] = 0x12;  // fadeout 0x1234
  SongPtr song = load(f);
  ASSERT_NE(song, nullptr);
  const XmInstrument& i = song->instruments[0];
  EXPECT_EQ(i.volume_envelope.count, 12);
  EXPECT_EQ(i.volume_envelope.points[0].y, 64);
  EXPECT_EQ(i.volume_envelope.type, kXmEnvelopeOn | kXmEnvelopeLoop);
  EXPECT_EQ(i.panning_envelope.type, 0);
  EXPECT_EQ(i.fadeout, 0x2468);
}

TEST(XmLoader, HeaderFieldsAreKept) {
  XmFile f(3, {0, 0, 0}, 1, 0, 5, 140);
  f.bytes[66] = 7;  // restart position beyond the song: played as 0
  f.pattern(1, {0x80, 0x80, 0x80});
  SongPtr song = load(f);
  ASSERT_NE(song, nullptr);
  EXPECT_EQ(song->channels, 3);
  EXPECT_EQ(song->song_length, 3);
  EXPECT_EQ(song->restart_position, 0);
  EXPECT_EQ(song->default_tempo, 5);
  EXPECT_EQ(song->default_bpm, 140);
  EXPECT_EQ(song->flags, kXmLinearFrequencies);
  EXPECT_EQ(song->global_volume, 64);
}

TEST(XmFileIo, MissingOperationClearsAll) {
  xm_set_file_io(mem_stream_open, res_stream_close, res_stream_read, res_stream_seek, nullptr);
  EXPECT_EQ(xm_file_io().open, nullptr);
  EXPECT_EQ(xm_file_io().read, nullptr);
  std::string reason;
  EXPECT_EQ(xm_load(0, &reason), nullptr);
  EXPECT_EQ(reason, "no file operations installed");
}

TEST(XmFileIo, ResourceStreamClampsReadsAndSeeks) {
  const unsigned char bytes[] = {1, 2, 3, 4, 5};
  ResourceStream view{5, 0, bytes};
  XmStream s = mem_stream_open(reinterpret_cast<intptr_t>(&view));
  unsigned char out[8] = {};
  EXPECT_EQ(res_stream_read(out, 3, s), 3);
  EXPECT_EQ(res_stream_read(out, 8, s), 2);  // only what is left
  EXPECT_EQ(out[1], 5);
  EXPECT_EQ(res_stream_read(out, 8, s), 0);
  res_stream_seek(s, 100, kXmSeekSet);
  EXPECT_EQ(res_stream_tell(s), 5);
  res_stream_seek(s, -2, kXmSeekEnd);
  EXPECT_EQ(res_stream_tell(s), 3);
  res_stream_seek(s, -1, kXmSeekCur);
  EXPECT_EQ(res_stream_tell(s), 2);
  res_stream_close(s);
}

TEST(XmFileIo, MissingResourceFailsTheSignature) {
  std::string reason;
  EXPECT_EQ(xm_play_resource(9999), nullptr);
  xm_set_file_io(res_stream_open, res_stream_close, res_stream_read, res_stream_seek, res_stream_tell);
  EXPECT_EQ(xm_load(9999, &reason), nullptr);
  EXPECT_EQ(reason, "not an XM module (no \"Extended Module: \" signature)");
}

}  // namespace
