/*
 * Reads the module stream through a 4096-byte buffer while keeping its own logical position; seek
 * empties the buffer so the next read refills from the new place. The integer readers build
 * little-endian values from read, so bytes past the end come back as zeros and set the short-read
 * flag.
 */
#include "music/xm_reader.h"

#include <algorithm>  // std::clamp, std::min
#include <cstring>    // memcpy, memset

XmReader::XmReader(const ModuleFileIo& io, XmStream stream) : io_(io), stream_(stream) {
  io_.seek(stream_, 0, kXmSeekEnd);
  // The size comes from seeking to the end; a negative tell counts as an empty stream.
  size_ = std::max(0, io_.tell(stream_));
  io_.seek(stream_, 0, kXmSeekSet);
}

void XmReader::seek(int64_t position) {
  position_ = std::clamp<int64_t>(position, 0, size_);
  buffer_pos_ = buffer_len_ = 0;
  io_.seek(stream_, static_cast<int32_t>(position_), kXmSeekSet);
}

bool XmReader::refill() {
  buffer_pos_ = 0;
  buffer_len_ = std::max(0, io_.read(buffer_, sizeof buffer_, stream_));
  return buffer_len_ > 0;
}

int32_t XmReader::read(void* destination, int32_t count) {
  auto* out = static_cast<unsigned char*>(destination);
  int32_t done = 0;
  while (done < count) {
    // An empty refill means the stream has ended, so the loop stops short.
    if (buffer_pos_ == buffer_len_ && !refill()) break;
    int32_t n = std::min(count - done, buffer_len_ - buffer_pos_);
    std::memcpy(out + done, buffer_ + buffer_pos_, static_cast<size_t>(n));
    buffer_pos_ += n;
    done += n;
  }
  position_ += done;
  if (done < count) {
    std::memset(out + done, 0, static_cast<size_t>(count - done));
    short_read_ = true;
  }
  return done;
}

uint8_t XmReader::u8() {
  uint8_t b = 0;
  read(&b, 1);
  return b;
}

uint16_t XmReader::u16() {
  uint8_t b[2];
  read(b, 2);
  // Bytes 0x34 then 0x12 give 0x1234.
  return static_cast<uint16_t>(b[0] | b[1] << 8);
}

uint32_t XmReader::u32() {
  uint8_t b[4];
  read(b, 4);
  return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
         static_cast<uint32_t>(b[3]) << 24;
}
