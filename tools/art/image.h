// An 8-bit image in memory, top row first, channels interleaved, and its encoders.
// Every generator fills one of these; the encoders are deterministic (no time stamps,
// no metadata), so the same pixels always give the same file bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace art {

struct Image {
  int width = 0;
  int height = 0;
  int channels = 0;  // 1 to 4
  std::vector<std::uint8_t> pixels;

  Image() = default;
  Image(int w, int h, int c) : width(w), height(h), channels(c), pixels(std::size_t(w) * h * c) {}

  std::uint8_t* at(int x, int y) { return &pixels[(std::size_t(y) * width + x) * channels]; }
  const std::uint8_t* at(int x, int y) const { return &pixels[(std::size_t(y) * width + x) * channels]; }
};

// PNG (lossless) and baseline JPEG (quality 1..100) encodings of `image`.
std::vector<std::uint8_t> encode_png(const Image& image);
std::vector<std::uint8_t> encode_jpg(const Image& image, int quality);

// Decodes a PNG or JPEG held in memory, keeping the file's own channel count.
// Returns an empty image (width 0) when the bytes are not an image.
Image decode_image(const std::vector<std::uint8_t>& bytes);

// Whole-file helpers; false (and errno left as the OS set it) on failure.
bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes);
bool read_file(const std::string& path, std::vector<std::uint8_t>* bytes);

}  // namespace art
