// The module as the writer sees it: plain records, one pattern cell per channel and
// row, one sample per instrument. Nothing here knows about the file layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundtrack {

// Cell values as stored in the file: note 1..96 (1 = C-0), 97 key off, 0 none;
// instrument 1-based, 0 none; volume column 0x10..0x50 sets 0..64.
struct XmCell {
  uint8_t note = 0;
  uint8_t instrument = 0;
  uint8_t volume = 0;
  uint8_t effect = 0;
  uint8_t param = 0;
};

constexpr uint8_t kKeyOff = 97;

struct XmPatternData {
  int rows = 64;
  std::vector<XmCell> cells;  // rows × channels, row by row
};

struct XmEnvelopePoint {
  uint16_t tick = 0;
  uint16_t value = 0;  // 0..64
};

// Up to 12 points; a point number of -1 means "no sustain" or "no loop".
struct XmEnvelope {
  std::vector<XmEnvelopePoint> points;
  int sustain = -1;
  int loop_start = -1;
  int loop_end = -1;
};

struct XmSampleData {
  std::vector<int16_t> frames;
  uint32_t loop_start = 0;   // in frames
  uint32_t loop_length = 0;  // 0 = no loop
  uint8_t volume = 64;
  int8_t finetune = 0;
  uint8_t panning = 128;
  int8_t relative_note = 0;
};

struct XmInstrumentData {
  std::string name;
  bool has_sample = false;  // an instrument without sample is an empty slot
  XmSampleData sample;
  XmEnvelope volume_envelope;
  XmEnvelope panning_envelope;
  uint8_t vibrato_type = 0;
  uint8_t vibrato_sweep = 0;
  uint8_t vibrato_depth = 0;
  uint8_t vibrato_rate = 0;
  uint16_t fadeout = 0;
};

struct XmModuleData {
  std::string name;
  int channels = 32;
  int tempo = 6;  // ticks per row
  int bpm = 125;
  int restart = 0;
  std::vector<uint8_t> orders;
  std::vector<XmPatternData> patterns;
  std::vector<XmInstrumentData> instruments;
};

}  // namespace soundtrack
