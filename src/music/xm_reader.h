// A buffered little-endian reader over the installed module stream. Short reads leave
// zeros in the destination and are remembered, so the loader can tell a truncated file.
#pragma once
#include <cstdint>

#include "music/xm_file_io.h"

class XmReader {
 public:
  XmReader(const ModuleFileIo& io, XmStream stream);

  int64_t size() const { return size_; }
  int64_t position() const { return position_; }
  int64_t remaining() const { return size_ - position_; }
  bool short_read() const { return short_read_; }
  void clear_short_read() { short_read_ = false; }

  void seek(int64_t position);  // clamped to 0..size
  void skip(int64_t count) { seek(position_ + count); }
  int32_t read(void* destination, int32_t count);  // bytes read; the rest zero-filled
  uint8_t u8();
  uint16_t u16();
  uint32_t u32();

 private:
  bool refill();

  const ModuleFileIo& io_;
  XmStream stream_;
  int64_t size_ = 0;
  int64_t position_ = 0;  // logical position of the next byte
  unsigned char buffer_[4096];
  int32_t buffer_pos_ = 0;
  int32_t buffer_len_ = 0;
  bool short_read_ = false;
};
