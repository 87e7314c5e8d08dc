// XM files built byte by byte for the loader tests, and loading them from memory.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "music/xm_file_io.h"
#include "music/xm_load.h"

struct SampleFile {
  uint32_t length = 0;  // bytes
  uint32_t loop_start = 0;
  uint32_t loop_length = 0;
  uint8_t volume = 64;
  int8_t finetune = 0;
  uint8_t type = 0;
  uint8_t panning = 128;
  int8_t relative_note = 0;
  std::vector<uint8_t> data;  // written as given (delta-coded)
};

class XmFile {
 public:
  // The module header: 60 fixed bytes, header size 276, fields and the order table.
  XmFile(int channels, std::vector<uint8_t> orders, int patterns, int instruments, int tempo = 6,
         int bpm = 125) {
    const std::string sig = "Extended Module: ";
    bytes.assign(58, ' ');
    std::memcpy(bytes.data(), sig.data(), sig.size());
    bytes[37] = 0x1A;
    u16(0x0104);
    u32(276);
    u16(static_cast<uint16_t>(orders.size()));
    u16(0);
    u16(static_cast<uint16_t>(channels));
    u16(static_cast<uint16_t>(patterns));
    u16(static_cast<uint16_t>(instruments));
    u16(1);
    u16(static_cast<uint16_t>(tempo));
    u16(static_cast<uint16_t>(bpm));
    orders.resize(256, 0);
    raw(orders);
  }

  void u8(uint8_t v) { bytes.push_back(v); }
  void u16(uint16_t v) { u8(v & 0xFF), u8(v >> 8); }
  void u32(uint32_t v) { u16(v & 0xFFFF), u16(static_cast<uint16_t>(v >> 16)); }
  void raw(const std::vector<uint8_t>& v) { bytes.insert(bytes.end(), v.begin(), v.end()); }

  void pattern(int rows, const std::vector<uint8_t>& packed) {
    u32(9);
    u8(0);
    u16(static_cast<uint16_t>(rows));
    u16(static_cast<uint16_t>(packed.size()));
    raw(packed);
  }

  // An instrument header of `header_size` bytes (at least 241 when there are samples),
  // its sample headers and data.
  void instrument(const std::vector<SampleFile>& samples, uint32_t header_size = 263,
                  uint16_t sample_count = 0xFFFF) {
    size_t start = bytes.size();
    u32(header_size);
    bytes.resize(bytes.size() + 23, 0);
    u16(sample_count == 0xFFFF ? static_cast<uint16_t>(samples.size()) : sample_count);
    if (samples.empty()) {
      bytes.resize(start + header_size, 0);
      return;
    }
    u32(40);
    bytes.resize(start + header_size, 0);  // map, envelopes, parameters: all zero
    for (const SampleFile& s : samples) {
      u32(s.length), u32(s.loop_start), u32(s.loop_length);
      u8(s.volume), u8(static_cast<uint8_t>(s.finetune)), u8(s.type), u8(s.panning);
      u8(static_cast<uint8_t>(s.relative_note));
      bytes.resize(bytes.size() + 23, 0);
    }
    for (const SampleFile& s : samples) raw(s.data);
  }

  std::vector<uint8_t> bytes;
};

inline XmSong* load_bytes(const std::vector<uint8_t>& bytes, std::string* reason = nullptr) {
  xm_set_file_io(mem_stream_open, res_stream_close, res_stream_read, res_stream_seek, res_stream_tell);
  ResourceStream view{static_cast<int32_t>(bytes.size()), 0, bytes.data()};
  return xm_load(reinterpret_cast<intptr_t>(&view), reason);
}
