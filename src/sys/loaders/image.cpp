#include "sys/loaders/image.h"

#include <stb_image.h>

#include <climits>

#include "platform/resources.h"
#include "sys/loaders/image_prefetch.h"

namespace {

DecodedImage load_resource_image(const char* type, uint16_t id) {
  DecodedImage ahead;
  if (take_prefetched_image(type, id, &ahead)) return ahead;
  ResourceBytes resource;
  if (!find_resource(type, id, &resource)) return DecodedImage{};
  return decode_image(resource.data, resource.size);
}

}  // namespace

DecodedImage decode_image(const unsigned char* bytes, std::size_t size) {
  DecodedImage image;
  if (bytes == nullptr || size == 0 || size > static_cast<std::size_t>(INT_MAX)) return image;
  int width = 0;
  int height = 0;
  int channels_in_file = 0;  // not passed on: the pixels always have four
  // The file's top row must stay first. The per-thread setting (which overrides the
  // process-wide one) keeps decoding threads from writing shared state.
  stbi_set_flip_vertically_on_load_thread(0);
  image.pixels = stbi_load_from_memory(bytes, static_cast<int>(size), &width, &height, &channels_in_file, 4);
  if (image.pixels == nullptr) return image;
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
