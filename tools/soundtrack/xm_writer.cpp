/*
 * Serialises the module records into XM bytes, appended to one caller-owned vector through
 * ByteWriter, which writes integers low byte first. write_xm runs validate before any byte is
 * written, then the header, every pattern in turn, and every instrument followed by its sample.
 * Each pattern's packed length is only known after its cells are written, so a placeholder is
 * patched afterwards. Sample frames are stored as differences from the previous frame.
 */
#include "xm_writer.h"

#include <algorithm>
#include <cstring>

namespace soundtrack {
namespace {

// Holds a reference to the output vector, so that vector must outlive the writer; u16(0x0104)
// appends 04 then 01.
class ByteWriter {
 public:
  explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}
  void u8(unsigned v) { out_.push_back(static_cast<uint8_t>(v)); }
  void u16(unsigned v) {
    u8(v & 0xFF);
    u8((v >> 8) & 0xFF);
  }
  void u32(uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  }
  void text(const std::string& s, size_t width) {  // zero-padded, truncated to width
    for (size_t i = 0; i < width; ++i) u8(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
  }
  void zeros(size_t n) { out_.insert(out_.end(), n, 0); }
  size_t size() const { return out_.size(); }
  // Overwrites two bytes already appended; `at + 1` must be below size().
  void patch_u16(size_t at, unsigned v) {
    out_[at] = static_cast<uint8_t>(v & 0xFF);
    out_[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
  }

 private:
  std::vector<uint8_t>& out_;
};

// 60 = 17 + 20 + 1 + 20 + 2 bytes precede this field; then 4 + 8 × 2 = 20 bytes of fields plus the
// 256-byte order table give 276.
constexpr uint32_t kModuleHeaderSize = 276;      // counted from offset 60
constexpr uint32_t kInstrumentHeaderSize = 263;  // up to the sample headers
constexpr uint32_t kSampleHeaderSize = 40;

std::string validate(const XmModuleData& m) {
  // The channel count has to be even.
  if (m.channels < 2 || m.channels > 32 || m.channels % 2 != 0) return "channel count must be even, 2..32";
  if (m.orders.empty() || m.orders.size() > 256) return "order list must hold 1..256 entries";
  if (m.restart < 0 || m.restart >= static_cast<int>(m.orders.size()))
    return "restart position outside the order list";
  if (m.patterns.empty() || m.patterns.size() > 256) return "pattern count must be 1..256";
  // Orders are single bytes naming a pattern by index, so each must be below the pattern count.
  for (uint8_t o : m.orders)
    if (o >= m.patterns.size()) return "order list names a missing pattern";
  for (const XmPatternData& p : m.patterns) {
    if (p.rows < 1 || p.rows > 256) return "pattern rows must be 1..256";
    if (p.cells.size() != static_cast<size_t>(p.rows * m.channels))
      return "pattern cell count is not rows x channels";
  }
  if (m.instruments.empty() || m.instruments.size() > 128) return "instrument count must be 1..128";
  for (const XmInstrumentData& ins : m.instruments) {
    const XmSampleData& s = ins.sample;
    if (ins.volume_envelope.points.size() > 12 || ins.panning_envelope.points.size() > 12)
      return "envelope over 12 points";
    // A loop must end within the sample's frames.
    if (s.loop_length > 0 && s.loop_start + s.loop_length > s.frames.size())
      return "sample loop beyond its data";
    if (s.frames.size() > 0x3FFFFFFF) return "sample too long";
  }
  return {};
}

void write_header(ByteWriter& w, const XmModuleData& m) {
  w.text("Extended Module: ", 17);
  w.text(m.name, 20);
  w.u8(0x1A);
  w.text("kelvaron soundtrack", 20);
  w.u16(0x0104);
  w.u32(kModuleHeaderSize);
  w.u16(static_cast<unsigned>(m.orders.size()));
  w.u16(static_cast<unsigned>(m.restart));
  w.u16(static_cast<unsigned>(m.channels));
  w.u16(static_cast<unsigned>(m.patterns.size()));
  w.u16(static_cast<unsigned>(m.instruments.size()));
  w.u16(1);  // linear frequency table
  w.u16(static_cast<unsigned>(m.tempo));
  w.u16(static_cast<unsigned>(m.bpm));
  // The order table always takes 256 bytes; unused entries are 0.
  for (size_t i = 0; i < 256; ++i) w.u8(i < m.orders.size() ? m.orders[i] : 0);
}

// Packs one cell the way trackers do: a mask byte and the fields present, or the five
// raw bytes when all are present (that is never longer).
void write_cell(ByteWriter& w, const XmCell& c) {
  // Bit i of the mask is set for each nonzero field. A cell with only note 50 and volume 0x40
  // gives mask 0b00101 and writes 0x85, 50, 0x40. An empty cell writes the single byte 0x80.
  const uint8_t fields[5] = {c.note, c.instrument, c.volume, c.effect, c.param};
  unsigned mask = 0;
  for (int i = 0; i < 5; ++i)
    if (fields[i] != 0) mask |= 1u << i;
  // With every field present, a mask byte would make six bytes, so the five raw bytes are written
  // instead.
  if (mask == 0x1F) {
    for (uint8_t f : fields) w.u8(f);
    return;
  }
  w.u8(0x80 | mask);
  for (int i = 0; i < 5; ++i)
    if (mask & (1u << i)) w.u8(fields[i]);
}

void write_pattern(ByteWriter& w, const XmPatternData& p) {
  // Pattern header length: 4 + 1 + 2 + 2 bytes.
  w.u32(9);
  w.u8(0);
  w.u16(static_cast<unsigned>(p.rows));
  // The packed size is written as 0 here and patched once the cells are written.
  const size_t size_at = w.size();
  w.u16(0);
  const size_t start = w.size();
  for (const XmCell& c : p.cells) write_cell(w, c);
  w.patch_u16(size_at, static_cast<unsigned>(w.size() - start));
}

void write_envelope_points(ByteWriter& w, const XmEnvelope& e) {
  for (size_t i = 0; i < 12; ++i) {
    const XmEnvelopePoint p = i < e.points.size() ? e.points[i] : XmEnvelopePoint{};
    w.u16(p.tick);
    w.u16(p.value);
  }
}

// Bit 1 turns the envelope on, 2 enables sustain, 4 enables the loop. An envelope with fewer than
// two points is left off.
unsigned envelope_type(const XmEnvelope& e) {
  if (e.points.size() < 2) return 0;
  return 1u | (e.sustain >= 0 ? 2u : 0u) | (e.loop_start >= 0 ? 4u : 0u);
}

void write_instrument(ByteWriter& w, const XmInstrumentData& ins) {
  w.u32(kInstrumentHeaderSize);
  w.text(ins.name, 22);
  w.u8(0);
  w.u16(ins.has_sample ? 1 : 0);
  w.u32(kSampleHeaderSize);
  w.zeros(96);  // every note plays sample 0
  write_envelope_points(w, ins.volume_envelope);
  write_envelope_points(w, ins.panning_envelope);
  const XmEnvelope& ve = ins.volume_envelope;
  const XmEnvelope& pe = ins.panning_envelope;
  w.u8(static_cast<unsigned>(ve.points.size()));
  w.u8(static_cast<unsigned>(pe.points.size()));
  // An unused point number of -1 is written as 0; the type byte already disables it.
  w.u8(static_cast<unsigned>(std::max(ve.sustain, 0)));
  w.u8(static_cast<unsigned>(std::max(ve.loop_start, 0)));
  w.u8(static_cast<unsigned>(std::max(ve.loop_end, 0)));
  w.u8(static_cast<unsigned>(std::max(pe.sustain, 0)));
  w.u8(static_cast<unsigned>(std::max(pe.loop_start, 0)));
  w.u8(static_cast<unsigned>(std::max(pe.loop_end, 0)));
  w.u8(envelope_type(ve));
  w.u8(envelope_type(pe));
  w.u8(ins.vibrato_type);
  w.u8(ins.vibrato_sweep);
  w.u8(ins.vibrato_depth);
  w.u8(ins.vibrato_rate);
  w.u16(ins.fadeout);
  // The fields above take 241 bytes; zeros fill the header to its declared 263.
  w.zeros(kInstrumentHeaderSize - 241);
  if (!ins.has_sample) return;

  const XmSampleData& s = ins.sample;
  const bool loops = s.loop_length > 0;
  // Lengths and loop points are given in bytes, two per 16-bit frame.
  w.u32(static_cast<uint32_t>(s.frames.size() * 2));
  w.u32(loops ? s.loop_start * 2 : 0);
  w.u32(loops ? s.loop_length * 2 : 0);
  w.u8(s.volume);
  w.u8(static_cast<uint8_t>(s.finetune));
  w.u8((loops ? 0x01 : 0x00) | 0x10);  // forward loop, 16-bit
  w.u8(s.panning);
  w.u8(static_cast<uint8_t>(s.relative_note));
  w.u8(0);
  w.text(ins.name, 22);
  int16_t previous = 0;
  for (int16_t v : s.frames) {
    // Each value is the difference from the previous frame, wrapping modulo 65536: frames 100 then
    // 90 store 100 then 0xFFF6.
    w.u16(static_cast<uint16_t>(static_cast<uint16_t>(v) - static_cast<uint16_t>(previous)));
    previous = v;
  }
}

}  // namespace

std::string write_xm(const XmModuleData& module, std::vector<uint8_t>& out) {
  // Cleared first, so a validation failure leaves `out` empty.
  out.clear();
  if (std::string error = validate(module); !error.empty()) return error;
  ByteWriter w(out);
  write_header(w, module);
  for (const XmPatternData& p : module.patterns) write_pattern(w, p);
  for (const XmInstrumentData& ins : module.instruments) write_instrument(w, ins);
  return {};
}

}  // namespace soundtrack
