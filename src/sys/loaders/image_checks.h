// Checks of an image file's structure before stb decodes it, for what stb itself gets
// wrong on hostile bytes. Each walks the file as stb will.
#pragma once
#include <cstddef>

// JPEG: stb builds each Huffman table into 256 places without checking that the sixteen
// code counts fit, and a table whose counts add up to more writes past them, over the
// decoder's other tables; and it decodes a scan with whatever tables it names, also ones
// the file never defined, from memory it never set, and then indexes its symbols with
// what it finds there. No encoder writes either. False when a Huffman table segment
// (DHT) declares more than 256 codes, when a scan (SOS) decodes with a table no DHT
// before it defined, or when a segment's length is below its own two bytes. The
// segments are walked as stb walks them: markers, each segment by its length, and the
// entropy-coded data between them skipped up to the next marker.
bool jpeg_huffman_tables_usable(const unsigned char* bytes, std::size_t size);

// PNG: stb sets aside room for a chunk's data by the chunk's length before it reads it,
// so a length of a gigabyte in a file of a few hundred bytes has it allocate a
// gigabyte, only to find the file short. False when a chunk (from the one after the
// signature up to IEND) runs past the end of the bytes.
bool png_chunks_fit(const unsigned char* bytes, std::size_t size);
