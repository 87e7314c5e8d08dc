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

// The two halves of a load: decoding works on any bytes (tests make their own). Only
// JPEG and PNG are decoded; bytes of any other format give an empty image.
DecodedImage decode_image(const unsigned char* bytes, std::size_t size);

// Releases the pixels (stbi_image_free) and leaves the image empty.
void free_image(DecodedImage* image);
