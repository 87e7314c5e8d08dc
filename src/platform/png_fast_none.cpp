// Builds without a fast compressor: stb's writer serves PngEncoding::kFast as well.
#include "platform/png_fast.h"

PngFast* png_fast_create(int /*width*/, int /*height*/, int /*channels*/) { return nullptr; }
void png_fast_destroy(PngFast* /*fast*/) {}
bool png_fast_encode(PngFast* /*fast*/, const unsigned char* /*pixels*/, const unsigned char** /*png*/,
                     size_t* /*size*/) {
  return false;
}
