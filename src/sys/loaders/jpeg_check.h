// A check of a JPEG's Huffman tables before the decoder reads them. stb's JPEG reader
// builds each table into 256 places without checking that the sixteen code counts fit,
// and a table whose counts add up to more writes past them, over the decoder's other
// tables; such a file is no JPEG any encoder writes.
#pragma once
#include <cstddef>

// False when a Huffman table segment (DHT) of the JPEG in `bytes` declares more than
// 256 codes, or a segment's length is below its own two bytes. The segments are walked
// as stb walks them: markers, each segment by its length, and the entropy-coded data
// between them skipped up to the next marker.
bool jpeg_huffman_tables_fit(const unsigned char* bytes, std::size_t size);
