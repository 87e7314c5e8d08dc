// Writing PNG images to disk (capture). An encoder belongs to one thread at a time.
#pragma once

#include <string>

// How a PNG is compressed. Either way the file decodes to the same pixels.
enum class PngEncoding {
  // A fast DEFLATE at a low level behind one fixed row filter: several times faster than
  // stb's writer, and smaller files on rendered frames. Where the build has no fast
  // compressor (the Windows build), stb's writer stands in.
  kFast,
  // stb's writer: every filter tried on each row, and its own compressor; several times
  // slower. Its row order is a process-wide setting: one thread at a time encodes with it.
  kStb,
};

struct PngEncoder;  // the working memory for one image size, made once

// An encoder for images of `width` x `height` pixels of `channels` bytes (3 or 4).
PngEncoder* png_encoder_create(int width, int height, int channels, PngEncoding encoding);
void png_encoder_destroy(PngEncoder* encoder);

// Encodes rows stored bottom row first, as GL reads them back (the file gets the top row
// first), into the encoder's own buffer; false only when the image cannot be encoded.
// The bytes stay valid until the next call.
bool png_encode_bottom_up(PngEncoder* encoder, const unsigned char* pixels, const unsigned char** png,
                          size_t* size);

// Encodes and writes `path` (UTF-8). False with the system's reason ("No space left on device") in
// `reason` when it cannot be written; the file is then removed, never left partial.
bool png_encoder_write(PngEncoder* encoder, const char* path, const unsigned char* pixels,
                       std::string* reason);

// One image with an encoder of its own, as png_encoder_write.
bool write_png_bottom_up(const char* path, int width, int height, int channels, const unsigned char* pixels,
                         std::string* reason, PngEncoding encoding = PngEncoding::kFast);
