#include "sys/loaders/image_checks.h"

namespace {

constexpr unsigned char kHuffmanTables = 0xC4;
constexpr unsigned char kProgressiveFrame = 0xC2;
constexpr unsigned char kStartOfScan = 0xDA;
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

// The Huffman tables a file has defined so far (class 0 DC, 1 AC; slots 0 to 3), and
// whether its frame is progressive.
struct Tables {
  bool defined[2][4] = {};
  bool progressive = false;
};

// Marks the tables a DHT segment defines (its tables were checked to fit).
void define_tables(const unsigned char* bytes, std::size_t size, std::size_t at, long length, Tables* tables) {
  while (length > 0) {
    const unsigned q = byte_at(bytes, size, at);
    if (q >> 4 <= 1 && (q & 15) <= 3) tables->defined[q >> 4][q & 15] = true;
    unsigned codes = 0;
    for (int i = 1; i <= 16; ++i) codes += byte_at(bytes, size, at + i);
    at += 17 + codes;
    length -= 17 + static_cast<long>(codes);
  }
}

// Whether every table a scan (SOS) decodes with was defined before it: stb would
// decode with a table it never built, from memory it never set. A sequential scan
// decodes with both of each component's tables; a progressive one with the DC table in
// a first DC scan, with none in a DC refinement, and with the AC table in an AC scan.
bool scan_tables_defined(const unsigned char* bytes, std::size_t size, std::size_t at, const Tables& tables) {
  const unsigned components = byte_at(bytes, size, at);
  const std::size_t spectral = at + 1 + 2 * components;
  const unsigned start = byte_at(bytes, size, spectral);
  const unsigned high_bit = byte_at(bytes, size, spectral + 2) >> 4;
  const bool dc = !tables.progressive || (start == 0 && high_bit == 0);
  const bool ac = !tables.progressive || start != 0;
  for (unsigned i = 0; i < components; ++i) {
    const unsigned pick = byte_at(bytes, size, at + 2 + 2 * i);
    if (dc && (pick >> 4 > 3 || !tables.defined[0][pick >> 4])) return false;
    if (ac && ((pick & 15) > 3 || !tables.defined[1][pick & 15])) return false;
  }
  return true;
}

}  // namespace

bool jpeg_huffman_tables_usable(const unsigned char* bytes, std::size_t size) {
  Tables tables;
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
    if (marker == kHuffmanTables) {
      if (!tables_fit(bytes, size, at + 4, length - 2)) return false;
      define_tables(bytes, size, at + 4, length - 2, &tables);
    }
    if (marker == kProgressiveFrame) tables.progressive = true;
    if (marker == kStartOfScan && !scan_tables_defined(bytes, size, at + 4, tables)) return false;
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
