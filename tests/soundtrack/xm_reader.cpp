/*
 * Parses an XM file held in a byte vector into a ReadModule through one Cursor that reads
 * little-endian fields and throws as soon as a read would pass the end. read_xm reads the fixed
 * header and the order table, then the patterns and the instruments in file order, each jumping
 * past its own declared header size. Any exception is caught and its message becomes the module's
 * error, with whatever was read before it left in place.
 */
#include "xm_reader.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

struct Cursor {
  const std::vector<uint8_t>& f;
  size_t at = 0;
  void need(size_t n) const {
    // Checked before every byte read, so a truncated file raises an error that names the offset
    // rather than indexing past the vector.
    if (at + n > f.size()) throw std::runtime_error("file ends early at " + std::to_string(at));
  }
  unsigned u8() { return need(1), f[at++]; }
  unsigned u16() { return u8() | (u8() << 8); }
  uint32_t u32() { return u16() | (static_cast<uint32_t>(u16()) << 16); }
};

// The pattern header size counts from its own first byte, so jumping to start + header skips any
// extra header bytes. The byte after the size is read and ignored.
ReadPattern read_pattern(Cursor& c, int channels) {
  const size_t start = c.at;
  const uint32_t header = c.u32();
  c.u8();
  ReadPattern p;
  p.rows = static_cast<int>(c.u16());
  const unsigned packed = c.u16();
  c.at = start + header;
  const size_t data = c.at;
  p.cells.resize(static_cast<size_t>(p.rows * channels));
  // A byte with the high bit set is a mask: its low five bits say which of note, instrument,
  // volume, effect and param follow. For example, 0x83 is followed by a note and an instrument.
  // Any other byte is the note itself, and all four remaining fields follow it. A packed size of 0
  // leaves every cell zero.
  for (size_t i = 0; packed && i < p.cells.size(); ++i) {
    ReadCell& cell = p.cells[i];
    uint8_t* fields[5] = {&cell.note, &cell.instrument, &cell.volume, &cell.effect, &cell.param};
    const unsigned b = c.u8();
    const unsigned mask = b & 0x80 ? b : 0x1F;
    if (!(b & 0x80)) cell.note = static_cast<uint8_t>(b);
    for (int k = b & 0x80 ? 0 : 1; k < 5; ++k)
      if (mask & (1u << k)) *fields[k] = static_cast<uint8_t>(c.u8());
  }
  if (c.at - data != packed) throw std::runtime_error("packed size does not match the cells");
  return p;
}

// The instrument header size also counts from its start. The sample count sits after the 4-byte
// size and 23 further bytes, and sample headers begin at start + size.
ReadInstrument read_instrument(Cursor& c) {
  const size_t start = c.at;
  const uint32_t size = c.u32();
  c.at += 23;
  ReadInstrument ins;
  ins.samples = static_cast<int>(c.u16());
  c.at = start + size;
  std::vector<uint32_t> lengths;
  for (int s = 0; s < ins.samples; ++s) {
    const uint32_t length = c.u32(), loop_start = c.u32(), loop_length = c.u32();
    c.u8(), c.u8();
    const unsigned type = c.u8();
    c.at += 25;
    // Loop start and length are stored in bytes and halved into frames. Type bits 0 to 1 equal to
    // 1 mean a forward loop. Only the first sample's loop is kept.
    if (!(type & 0x10)) throw std::runtime_error("8-bit sample");
    lengths.push_back(length);
    if (s == 0)
      ins.loop_start = loop_start / 2, ins.loop_length = loop_length / 2, ins.forward_loop = (type & 3) == 1;
  }
  // Sample data is delta coded: each stored int16 is added to the previous value with 16-bit
  // wraparound. For example, 32767 followed by a delta of 2 wraps to -32767. Samples after the
  // first are read only to move the cursor.
  for (int s = 0; s < ins.samples; ++s) {
    int16_t value = 0;
    for (uint32_t i = 0; i < lengths[static_cast<size_t>(s)] / 2; ++i) {
      value = static_cast<int16_t>(value + static_cast<int16_t>(c.u16()));
      if (s == 0) ins.frames.push_back(value);
    }
  }
  return ins;
}

}  // namespace

ReadModule read_xm(const std::vector<uint8_t>& file) {
  ReadModule m;
  Cursor c{file};
  try {
    if (file.size() < 60 || std::memcmp(file.data(), "Extended Module: ", 17) != 0)
      throw std::runtime_error("no XM signature");
    c.at = 58;
    m.version = static_cast<int>(c.u16());
    const uint32_t header = c.u32();
    m.song_length = static_cast<int>(c.u16());
    m.restart = static_cast<int>(c.u16());
    m.channels = static_cast<int>(c.u16());
    const unsigned patterns = c.u16(), instruments = c.u16();
    m.flags = static_cast<int>(c.u16());
    m.tempo = static_cast<int>(c.u16());
    m.bpm = static_cast<int>(c.u16());
    for (int i = 0; i < m.song_length; ++i)
      m.orders.push_back(static_cast<int>(file.at(80 + static_cast<size_t>(i))));
    // The header size counts from offset 60, so patterns begin at 60 + header.
    c.at = 60 + header;
    for (unsigned p = 0; p < patterns; ++p) m.patterns.push_back(read_pattern(c, m.channels));
    for (unsigned i = 0; i < instruments; ++i) m.instruments.push_back(read_instrument(c));
    if (c.at != file.size()) throw std::runtime_error("bytes left after the last instrument");
    for (int o : m.orders)
      if (o >= static_cast<int>(m.patterns.size())) throw std::runtime_error("order names a missing pattern");
  } catch (const std::exception& e) {
    m.error = e.what();
  }
  return m;
}

std::vector<uint8_t> read_binary_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty vector.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
