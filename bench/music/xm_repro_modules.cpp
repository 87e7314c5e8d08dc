// The XM layout written here: a 60-byte head, a 276-byte header with the order table,
// unpacked patterns (5 bytes a cell), then each instrument (263-byte header with its
// envelope) with one 16-bit delta-coded sample.
#include "xm_repro_modules.h"

#include <cmath>
#include <cstring>

namespace {

struct Cell {
  uint8_t note, instrument, volume, effect, parameter;
};

struct Envelope {
  std::vector<std::pair<uint16_t, uint16_t>> points;  // (tick, value); empty: off
};

class Writer {
 public:
  void u8(uint32_t v) { bytes.push_back(static_cast<uint8_t>(v)); }
  void u16(uint32_t v) { u8(v & 0xFF), u8(v >> 8); }
  void u32(uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); }
  void zeros(size_t n) { bytes.resize(bytes.size() + n, 0); }
  void text(const char* s, size_t width) {
    size_t n = std::strlen(s);
    bytes.insert(bytes.end(), s, s + n);
    zeros(width - n);
  }
  std::vector<uint8_t> bytes;
};

void header(Writer& w, const char* name, int channels, int patterns, int orders) {
  w.text("Extended Module: ", 17);
  w.text(name, 20);
  w.u8(0x1A);
  w.text("kelvaron", 20);
  w.u16(0x0104);
  w.u32(276);
  w.u16(static_cast<uint32_t>(orders));
  w.u16(0);  // restart position
  w.u16(static_cast<uint32_t>(channels));
  w.u16(static_cast<uint32_t>(patterns));
  w.u16(1);  // instruments
  w.u16(1);  // linear frequencies
  w.u16(6);  // speed
  w.u16(125);
  w.zeros(256);  // every order entry plays pattern 0
}

void pattern(Writer& w, const std::vector<Cell>& rows) {
  w.u32(9);
  w.u8(0);
  w.u16(static_cast<uint32_t>(rows.size()));
  w.u16(static_cast<uint32_t>(rows.size() * 5));
  for (const Cell& c : rows)
    w.u8(c.note), w.u8(c.instrument), w.u8(c.volume), w.u8(c.effect), w.u8(c.parameter);
}

// One instrument, every note on its only sample; 16-bit frames, delta-coded.
void instrument(Writer& w, const Envelope& env, const std::vector<int16_t>& frames, uint32_t loop_frames) {
  const size_t start = w.bytes.size();
  w.u32(263);
  w.text("repro", 22);
  w.u8(0);
  w.u16(1);
  w.u32(40);
  w.zeros(96);  // note map: sample 0
  for (size_t i = 0; i < 12; ++i) {
    bool on = i < env.points.size();
    w.u16(on ? env.points[i].first : 0);
    w.u16(on ? env.points[i].second : 0);
  }
  w.zeros(48);  // panning envelope
  w.u8(static_cast<uint32_t>(env.points.size()));
  w.u8(0);
  w.zeros(6);  // sustain and loop points
  w.u8(env.points.empty() ? 0 : 1);
  w.u8(0);
  w.zeros(4);  // automatic vibrato
  w.u16(0);    // fadeout
  w.bytes.resize(start + 263, 0);
  const uint32_t n = static_cast<uint32_t>(frames.size());
  w.u32(2 * n);
  w.u32(loop_frames ? 2 * (n - loop_frames) : 0);
  w.u32(2 * loop_frames);
  w.u8(64);
  w.u8(0);
  w.u8(0x10 | (loop_frames ? 1 : 0));
  w.u8(128);
  w.u8(0);
  w.u8(0);
  w.text("repro", 22);
  int16_t last = 0;
  for (int16_t f : frames) {
    w.u16(static_cast<uint16_t>(f - last));
    last = f;
  }
}

std::vector<int16_t> sine(size_t frames, double period, double decay_db) {
  std::vector<int16_t> out(frames);
  for (size_t i = 0; i < frames; ++i) {
    double gain = std::pow(10.0, -decay_db * static_cast<double>(i) / static_cast<double>(frames) / 20.0);
    out[i] = static_cast<int16_t>(20000.0 * gain * std::sin(2 * M_PI * static_cast<double>(i) / period));
  }
  return out;
}

// Every fourth row a plain note, the next row a note delayed by two ticks; the first
// note's envelope is still falling when the delayed row begins.
ReproModule delayed_note() {
  Writer w;
  header(w, "delay under envelope", 1, 1, 1);
  std::vector<Cell> rows(16, Cell{});
  for (size_t r = 0; r < rows.size(); r += 4) {
    rows[r] = Cell{49, 1, 0, 0, 0};
    rows[r + 1] = Cell{49, 1, 0, 0x0E, 0xD2};
  }
  pattern(w, rows);
  instrument(w, Envelope{{{0, 64}, {8, 0}}}, sine(32, 32, 0), 32);
  return {"repro: ED2 under an envelope (0,64)(8,0)", w.bytes};
}

// A note, an offset without a note, and a note that must start from its first frame;
// the sample (4096 frames) falls by 60 dB over its length.
ReproModule offset_then_note() {
  Writer w;
  header(w, "offset without a note", 1, 1, 1);
  std::vector<Cell> rows(16, Cell{});
  for (size_t r = 0; r < rows.size(); r += 8) {
    rows[r] = Cell{49, 1, 0, 0, 0};
    rows[r + 1] = Cell{0, 0, 0, 0x09, 0x08};
    rows[r + 2] = Cell{49, 1, 0, 0, 0};
  }
  pattern(w, rows);
  instrument(w, Envelope{}, sine(4096, 32, 60), 0);
  return {"repro: 908 without a note, then a note", w.bytes};
}

}  // namespace

std::vector<ReproModule> xm_repro_modules() { return {delayed_note(), offset_then_note()}; }
