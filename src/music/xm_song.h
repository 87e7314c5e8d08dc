// The loaded XM module: patterns, instruments and decoded samples.
//
// Loaded once by xm_load() and read-only afterwards, with one exception: the E5 effect
// writes a sample's finetune. The playback state lives apart (xm_player.h), so that the
// director and the scene can read the order table and the pattern cells from the main
// thread while the audio thread plays.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Limits of the model; the loader refuses modules beyond them.
inline constexpr int kXmMaxChannels = 32;
inline constexpr int kXmMaxRows = 256;
inline constexpr int kXmMaxInstruments = 128;
inline constexpr int kXmMaxSamplesPerInstrument = 16;
inline constexpr int kXmOrderTableSize = 256;
inline constexpr int kXmNoteCount = 96;
inline constexpr int kXmEnvelopePoints = 12;
inline constexpr uint8_t kXmKeyOff = 255;

// One pattern cell, exactly five bytes in this order (the director reads them directly).
struct XmNote {
  uint8_t note;        // 0 none, 1..96 (1 = C-0), 255 key off
  uint8_t instrument;  // 0 none, 1..128
  uint8_t volume;      // volume column
  uint8_t effect;      // effect number
  uint8_t parameter;   // effect parameter
};
static_assert(sizeof(XmNote) == 5, "XmNote is read as a 5-byte cell");

struct XmPattern {
  int32_t rows = 0;
  std::vector<XmNote> cells;  // rows x channels; row r, channel c at r * channels + c
};

enum class XmLoopKind : uint8_t { None, Forward, PingPong };

struct XmSample {
  std::vector<int16_t> data;  // length + 8 frames (empty when length is 0)
  uint32_t length = 0;        // frames
  uint32_t loop_start = 0;    // frames; 0 without a loop
  uint32_t loop_length = 0;   // frames; = length without a loop
  uint8_t volume = 0;         // 0..64
  int8_t finetune = 0;
  XmLoopKind loop_kind = XmLoopKind::None;
  int32_t panning = 0;  // 0..255
  int8_t relative_note = 0;
  // A short forward loop repeated from its start, with guard frames that go on with it
  // (xm_copy_short_loop); empty for any other sample.
  std::vector<int16_t> loop_copy;
};

struct XmEnvelopePoint {
  uint16_t x;  // tick
  uint16_t y;  // value 0..64
};

// Type bits of an envelope.
inline constexpr uint8_t kXmEnvelopeOn = 1;
inline constexpr uint8_t kXmEnvelopeSustain = 2;
inline constexpr uint8_t kXmEnvelopeLoop = 4;

struct XmEnvelope {
  XmEnvelopePoint points[kXmEnvelopePoints] = {};
  uint8_t count = 0;
  uint8_t sustain = 0;
  uint8_t loop_start = 0;
  uint8_t loop_end = 0;
  uint8_t type = 0;
};

struct XmInstrument {
  XmInstrument() = default;
  // The sample references point into sample_store: a move keeps them valid, a copy would
  // not.
  XmInstrument(XmInstrument&&) = default;
  XmInstrument& operator=(XmInstrument&&) = default;
  XmInstrument(const XmInstrument&) = delete;
  XmInstrument& operator=(const XmInstrument&) = delete;

  int32_t sample_count = 0;  // 0..16
  // Slots at and beyond sample_count refer to the shared empty sample.
  XmSample* samples[kXmMaxSamplesPerInstrument] = {};
  uint8_t note_sample[kXmNoteCount] = {};  // 16 and above select the empty sample
  XmEnvelope volume_envelope;
  XmEnvelope panning_envelope;
  uint8_t vibrato_type = 0;
  uint8_t vibrato_sweep = 0;
  uint8_t vibrato_depth = 0;
  uint8_t vibrato_rate = 0;
  uint16_t fadeout = 0;                // twice the file's value
  std::vector<XmSample> sample_store;  // owns samples[0..sample_count-1]
};

// Frequency table flag.
inline constexpr uint16_t kXmLinearFrequencies = 1;

struct XmSong {
  std::string name;                 // the module's name: 20 bytes at most, up to a NUL, no trailing spaces
  std::vector<XmPattern> patterns;  // one per pattern slot
  std::vector<XmInstrument> instruments;
  int16_t song_length = 0;
  int16_t restart_position = 0;
  int16_t channels = 0;
  int16_t instrument_count = 0;
  uint16_t flags = 0;
  int16_t default_tempo = 0;
  int16_t default_bpm = 0;
  uint8_t orders[kXmOrderTableSize] = {};
  int32_t pattern_count = 0;   // pattern slots
  int32_t global_volume = 64;  // loaded value, copied into the playback state
  // The header's song length; above 256 only the 256 entries of the order table play.
  int32_t header_song_length = 0;
};

// The shared records that stand in for a missing sample or instrument: all zero, no data.
XmSample* xm_empty_sample();
const XmInstrument* xm_empty_instrument();

// The cell of `row` and `channel` in the pattern that order position `order` names.
// Callers keep row and channel inside the pattern; the order table's entries within the
// song length always name an existing pattern slot.
inline const XmNote& xm_cell(const XmSong& song, int order, int row, int channel) {
  const XmPattern& p = song.patterns[song.orders[order]];
  return p.cells[static_cast<size_t>(row) * song.channels + channel];
}
