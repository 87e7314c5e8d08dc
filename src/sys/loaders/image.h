// Images embedded as resources ("JPG", "PNG"), decoded into 8-bit RGBA pixels.
// Decoding runs on any thread (image_prefetch.h decodes on a worker).
#pragma once
#include <GL/gl.h>

#include <cstddef>
#include <cstdint>

// Pixels: width * height * 4 bytes, R G B A per texel, the image's top row first
// (rows are not flipped, so the top row lands at t = 0). Whatever the file holds,
// there are four channels; a missing alpha becomes 255. A missing or undecodable
// image has null pixels and a size of 0 x 0.
struct DecodedImage {
  unsigned char* pixels = nullptr;  // release with free_image
  int32_t width = 0;
  int32_t height = 0;
  GLenum internal_format = GL_RGBA8;
  GLenum pixel_format = GL_RGBA;
};

DecodedImage load_jpg_resource(uint16_t id);
DecodedImage load_png_resource(uint16_t id);

// The largest side of an image decoded: four times the demo's largest. A file's header
// may claim up to 65,535 pixels a side from a few bytes, and stb would then set aside
// (and, for a JPEG, decode) the whole of it.
inline constexpr int kMaxImageSide = 4096;

// The two halves of a load: decoding works on any bytes (tests make their own). Only
// JPEG and PNG are decoded, of sides up to kMaxImageSide; bytes of any other format, or
// a larger image, give an empty image.
DecodedImage decode_image(const unsigned char* bytes, std::size_t size);

// Releases the pixels (stbi_image_free) and leaves the image empty.
void free_image(DecodedImage* image);
