#include "platform/image_file.h"

#include <stb_image_write.h>

bool write_png_bottom_up(const char* path, int width, int height, int channels, const unsigned char* pixels) {
  stbi_flip_vertically_on_write(1);  // the file gets the top row first
  const bool ok = stbi_write_png(path, width, height, channels, pixels, width * channels) != 0;
  stbi_flip_vertically_on_write(0);
  return ok;
}
