// libFuzzer target: the input is an image file's bytes, handed to the image loader as a
// resource or a file would hand them. The loader decodes JPEG (baseline and
// progressive) and PNG, and must refuse every other format stb reads (BMP, GIF, PSD,
// TGA, HDR, Softimage PIC, PNM); the kept corpus started from a small file of each
// (fuzz/image_seeds.sh). A decoded image must be what the loader promises (four bytes a
// texel over its whole size, sides within kMaxImageSide), and a refused one must come
// back empty.
#include <cstddef>
#include <cstdint>

#include "sys/loaders/image.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DecodedImage image = decode_image(data, size);
  if (image.pixels == nullptr) {
    check(image.width == 0 && image.height == 0);
    return 0;
  }
  check(image.width > 0 && image.height > 0);
  check(image.width <= kMaxImageSide && image.height <= kMaxImageSide);
  check(image.internal_format == GL_RGBA8 && image.pixel_format == GL_RGBA);
  // Every byte read: a buffer shorter than the size says is a sanitizer report.
  const size_t bytes = static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
  unsigned sum = 0;
  for (size_t i = 0; i < bytes; ++i) sum += image.pixels[i];
  check(sum <= bytes * 255);
  free_image(&image);
  check(image.pixels == nullptr && image.width == 0);
  return 0;
}
