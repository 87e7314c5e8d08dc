/*
 * Wraps stb's image coding and whole-file reads and writes around in-memory byte vectors. The
 * encoders stream their output through append_bytes into a vector. Decoding copies stb's buffer
 * into an Image and then frees it.
 */
#include "image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <fstream>
#include <iterator>

namespace art {
namespace {

// stb calls this once per chunk; the context is the output vector, so the chunks accumulate in
// order.
void append_bytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<std::uint8_t> encode_png(const Image& image) {
  std::vector<std::uint8_t> out;
  stbi_write_png_to_func(append_bytes, &out, image.width, image.height, image.channels, image.pixels.data(),
                         image.width * image.channels);
  return out;
}

std::vector<std::uint8_t> encode_jpg(const Image& image, int quality) {
  std::vector<std::uint8_t> out;
  stbi_write_jpg_to_func(append_bytes, &out, image.width, image.height, image.channels, image.pixels.data(),
                         quality);
  return out;
}

Image decode_image(const std::vector<std::uint8_t>& bytes) {
  int w = 0, h = 0, c = 0;
  // Asking for 0 channels keeps the file's own channel count, which becomes the Image's.
  std::uint8_t* data = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &c, 0);
  if (!data) return {};
  Image image(w, h, c);
  std::copy(data, data + image.pixels.size(), image.pixels.begin());
  stbi_image_free(data);
  return image;
}

bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // flush returns the stream, so this is false if the open or any write failed.
  return bool(out.flush());
}

bool read_file(const std::string& path, std::vector<std::uint8_t>* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // An empty file still returns true with an empty vector, which is why font_atlas also checks for
  // empty.
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace art
