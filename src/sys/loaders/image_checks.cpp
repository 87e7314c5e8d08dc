#include "sys/loaders/image_checks.h"

namespace {

constexpr unsigned char kHuffmanTables = 0xC4;
constexpr unsigned char kEndOfImage = 0xD9;

// A byte, or 0 past the end, as stb reads them.
unsigned byte_at(const unsigned char* bytes, std::size_t size, std::size_t at) { return at < size ? bytes[at] : 0; }

// The tables of one DHT segment, read as stb reads them: from after the length field,
// 17 bytes (class and slot, sixteen counts) and then the codes, while the length left
// is above zero (past the segment's end when its tables say so).
bool tables_fit(const unsigned char* bytes, std::size_t size, std::size_t at, long length) {
  while (length > 0) {
    unsigned codes = 0;
    for (int i = 1; i <= 16; ++i) codes += byte_at(bytes, size, at + i);
    if (codes > 256) return false;
    at += 17 + codes;
    length -= 17 + static_cast<long>(codes);
  }
  return true;
}

bool restart_or_stuffed(unsigned marker) { return marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7); }

}  // namespace

bool jpeg_huffman_tables_fit(const unsigned char* bytes, std::size_t size) {
  std::size_t at = 2;  // after the start of image
  while (at + 1 < size) {
    if (bytes[at] != 0xFF) {  // entropy-coded data, or bytes between segments
      ++at;
      continue;
    }
    const unsigned marker = bytes[at + 1];
    if (marker == 0xFF) {  // fill
      ++at;
      continue;
    }
    if (restart_or_stuffed(marker)) {
      at += 2;
      continue;
    }
    if (marker == kEndOfImage) return true;
    const long length = static_cast<long>(byte_at(bytes, size, at + 2) << 8 | byte_at(bytes, size, at + 3));
    if (length < 2) return false;
    if (marker == kHuffmanTables && !tables_fit(bytes, size, at + 4, length - 2)) return false;
    at += 2 + static_cast<std::size_t>(length);
  }
  return true;
}

bool png_chunks_fit(const unsigned char* bytes, std::size_t size) {
  std::size_t at = 8;  // after the signature
  while (at < size) {
    if (size - at < 12) return false;  // length, type and CRC at least
    const std::size_t length = std::size_t{bytes[at]} << 24 | std::size_t{bytes[at + 1]} << 16 |
                               std::size_t{bytes[at + 2]} << 8 | bytes[at + 3];
    if (length > size - at - 12) return false;
    if (bytes[at + 4] == 'I' && bytes[at + 5] == 'E' && bytes[at + 6] == 'N' && bytes[at + 7] == 'D') return true;
    at += 12 + length;
  }
  return true;
}
