#include "sys/loaders/image.h"

#include <stb_image.h>

#include <climits>
#include <cstring>

#include "platform/resources.h"
#include "sys/loaders/image_checks.h"
#include "sys/loaders/image_prefetch.h"

namespace {

DecodedImage load_resource_image(const char* type, uint16_t id) {
  DecodedImage ahead;
  if (take_prefetched_image(type, id, &ahead)) return ahead;
  ResourceBytes resource;
  if (!find_resource(type, id, &resource)) return DecodedImage{};
  return decode_image(resource.data, resource.size);
}

// JPEG and PNG, the formats the demo's images come in, whose structure passes the
// checks of image_checks.h and whose header gives sides of at most kMaxImageSide. stb
// reads many more formats, and some of its readers misread hostile bytes (the 16-bit
// PNM reader converts its channels as 8-bit ones, and the result is then read as
// 16-bit, twice as far as it goes), so anything else is refused before stb sees it.
bool decodable(const unsigned char* bytes, std::size_t size) {
  static constexpr unsigned char kJpeg[] = {0xFF, 0xD8, 0xFF};
  static constexpr unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size >= sizeof kJpeg && std::memcmp(bytes, kJpeg, sizeof kJpeg) == 0) {
    if (!jpeg_huffman_tables_usable(bytes, size)) return false;
  } else if (size >= sizeof kPng && std::memcmp(bytes, kPng, sizeof kPng) == 0) {
    if (!png_chunks_fit(bytes, size)) return false;
  } else {
    return false;
  }
  int width = 0;
  int height = 0;
  int channels = 0;
  return stbi_info_from_memory(bytes, static_cast<int>(size), &width, &height, &channels) != 0 &&
         width <= kMaxImageSide && height <= kMaxImageSide;
}

}  // namespace

DecodedImage decode_image(const unsigned char* bytes, std::size_t size) {
  DecodedImage image;
  if (bytes == nullptr || size > static_cast<std::size_t>(INT_MAX) || !decodable(bytes, size)) return image;
  int width = 0;
  int height = 0;
  int channels_in_file = 0;  // not passed on: the pixels always have four
  // The file's top row must stay first. The per-thread setting (which overrides the
  // process-wide one) keeps decoding threads from writing shared state.
  stbi_set_flip_vertically_on_load_thread(0);
  image.pixels = stbi_load_from_memory(bytes, static_cast<int>(size), &width, &height, &channels_in_file, 4);
  if (image.pixels == nullptr) return image;
  if (width > kMaxImageSide || height > kMaxImageSide) {  // the header read above said otherwise
    stbi_image_free(image.pixels);
    image.pixels = nullptr;
    return image;
  }
  image.width = width;
  image.height = height;
  return image;
}

DecodedImage load_jpg_resource(uint16_t id) { return load_resource_image("JPG", id); }

DecodedImage load_png_resource(uint16_t id) { return load_resource_image("PNG", id); }

void free_image(DecodedImage* image) {
  if (image->pixels != nullptr) stbi_image_free(image->pixels);
  *image = DecodedImage{};
}
