// The fast PNG writer: each row filtered with one fixed filter, the whole image
// compressed in one call of libdeflate at a low level, framed as the four chunks a PNG
// needs. All memory (filtered rows, compressor, output) is made once per image size, so
// writing a frame allocates nothing.
#include <libdeflate.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/png_fast.h"

namespace {

// Level 1: on capture frames the levels above it buy 3-10 % of size for 1.4 to 2.5
// times the compression time.
constexpr int kLevel = 1;

// Signature, IHDR chunk (4 + 4 + 13 + 4), then the IDAT chunk's length and type.
constexpr size_t kHeadBytes = 8 + 25 + 8;
constexpr size_t kTailBytes = 4 + 12;  // IDAT's CRC, the IEND chunk

void put_u32(unsigned char* at, uint32_t value) {
  at[0] = static_cast<unsigned char>(value >> 24);
  at[1] = static_cast<unsigned char>(value >> 16);
  at[2] = static_cast<unsigned char>(value >> 8);
  at[3] = static_cast<unsigned char>(value);
}

// A chunk's CRC covers its type and data: `length` bytes from `type`.
void put_crc(unsigned char* at, const unsigned char* type, size_t length) {
  put_u32(at, libdeflate_crc32(0, type, length));
}

// The "Sub" filter: each byte minus the one a pixel to its left. On the demo's frames
// (fine noise over smooth light) the filters differ by a few per cent of size; Sub was
// the smallest at level 1 of those measured, and it is one pass over the bytes where
// trying every filter on every row (as stb's writer does) costs five.
void filter_sub(const unsigned char* row, size_t bytes, int channels, unsigned char* out) {
  out[0] = 1;  // the row's filter type
  ++out;
  const size_t step = static_cast<size_t>(channels);
  std::memcpy(out, row, step);
  for (size_t i = step; i < bytes; ++i) out[i] = static_cast<unsigned char>(row[i] - row[i - step]);
}

}  // namespace

struct PngFast {
  int width = 0;
  int height = 0;
  int channels = 0;
  libdeflate_compressor* compressor = nullptr;
  std::vector<unsigned char> filtered;  // each row: its filter type, then its bytes
  std::vector<unsigned char> png;       // the whole file
};

PngFast* png_fast_create(int width, int height, int channels) {
  auto* fast = new PngFast;
  fast->width = width;
  fast->height = height;
  fast->channels = channels;
  fast->compressor = libdeflate_alloc_compressor(kLevel);
  if (fast->compressor == nullptr) {
    delete fast;
    return nullptr;
  }
  const size_t row_bytes = static_cast<size_t>(width) * channels + 1;
  fast->filtered.resize(row_bytes * height);
  const size_t bound = libdeflate_zlib_compress_bound(fast->compressor, fast->filtered.size());
  fast->png.resize(kHeadBytes + bound + kTailBytes);

  // The head never changes for this size: written once.
  unsigned char* p = fast->png.data();
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::memcpy(p, kSignature, 8);
  put_u32(p + 8, 13);
  std::memcpy(p + 12, "IHDR", 4);
  put_u32(p + 16, static_cast<uint32_t>(width));
  put_u32(p + 20, static_cast<uint32_t>(height));
  p[24] = 8;                      // bits per sample
  p[25] = channels == 4 ? 6 : 2;  // colour type: RGBA or RGB
  p[26] = p[27] = p[28] = 0;      // deflate, adaptive filtering, no interlace
  put_crc(p + 29, p + 12, 4 + 13);
  std::memcpy(p + 37, "IDAT", 4);
  return fast;
}

void png_fast_destroy(PngFast* fast) {
  if (fast == nullptr) return;
  libdeflate_free_compressor(fast->compressor);
  delete fast;
}

bool png_fast_encode(PngFast* fast, const unsigned char* pixels, const unsigned char** png, size_t* size) {
  const size_t bytes = static_cast<size_t>(fast->width) * fast->channels;
  for (int y = 0; y < fast->height; ++y) {  // the file's first row is GL's last
    const unsigned char* row = pixels + bytes * static_cast<size_t>(fast->height - 1 - y);
    filter_sub(row, bytes, fast->channels, fast->filtered.data() + (bytes + 1) * static_cast<size_t>(y));
  }
  unsigned char* p = fast->png.data();
  const size_t capacity = fast->png.size() - kHeadBytes - kTailBytes;
  const size_t packed = libdeflate_zlib_compress(fast->compressor, fast->filtered.data(),
                                                 fast->filtered.size(), p + kHeadBytes, capacity);
  if (packed == 0 || packed > UINT32_MAX / 2) return false;  // a chunk holds at most 2^31 - 1 bytes
  put_u32(p + 33, static_cast<uint32_t>(packed));
  unsigned char* tail = p + kHeadBytes + packed;
  put_crc(tail, p + 37, 4 + packed);
  put_u32(tail + 4, 0);
  std::memcpy(tail + 8, "IEND", 4);
  put_crc(tail + 12, tail + 8, 4);
  *png = p;
  *size = kHeadBytes + packed + kTailBytes;
  return true;
}
