// The fast PNG compressor behind PngEncoding::kFast, where the build has one. Internal to
// the platform layer: callers use platform/image_file.h.
#pragma once

#include <cstddef>

struct PngFast;

// Null where this build has no fast compressor (stb's writer then serves).
PngFast* png_fast_create(int width, int height, int channels);
void png_fast_destroy(PngFast* fast);

// The whole PNG of rows stored bottom row first; the bytes stay valid until the next call.
// False only when the compressor fails.
bool png_fast_encode(PngFast* fast, const unsigned char* pixels, const unsigned char** png, size_t* size);
