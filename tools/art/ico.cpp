#include "ico.h"

namespace art {
namespace {

constexpr int kLargestBitmap = 128;

void put16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

// A BITMAPINFOHEADER whose height counts the colour rows and the mask rows, then the
// BGRA rows bottom-up, then the 1-bit AND mask (set where the pixel is fully
// transparent), each mask row padded to 32 bits.
std::vector<std::uint8_t> encode_dib(const Image& image) {
  const int n = image.width;
  std::vector<std::uint8_t> out;
  put32(out, 40);
  put32(out, std::uint32_t(n));
  put32(out, std::uint32_t(2 * n));
  put16(out, 1);                              // planes
  put16(out, 32);                             // bits per pixel
  for (int i = 0; i < 6; ++i) put32(out, 0);  // no compression; sizes and palette unused
  for (int y = n - 1; y >= 0; --y) {
    for (int x = 0; x < n; ++x) {
      const std::uint8_t* p = image.at(x, y);
      out.insert(out.end(), {p[2], p[1], p[0], p[3]});
    }
  }
  const int row_bytes = (n + 31) / 32 * 4;
  for (int y = n - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(std::size_t(row_bytes), 0);
    for (int x = 0; x < n; ++x)
      if (image.at(x, y)[3] == 0) row[std::size_t(x / 8)] |= std::uint8_t(0x80 >> (x % 8));
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

}  // namespace

std::vector<std::uint8_t> encode_ico(const std::vector<Image>& images) {
  std::vector<std::vector<std::uint8_t>> bodies;
  for (const Image& image : images) {
    if (image.channels != 4 || image.width != image.height || image.width < 1 || image.width > 256) return {};
    bodies.push_back(image.width <= kLargestBitmap ? encode_dib(image) : encode_png(image));
  }
  std::vector<std::uint8_t> out;
  put16(out, 0);
  put16(out, 1);  // an icon, not a cursor
  put16(out, unsigned(images.size()));
  std::size_t offset = 6 + 16 * images.size();
  for (std::size_t i = 0; i < images.size(); ++i) {
    const int n = images[i].width;
    out.push_back(std::uint8_t(n == 256 ? 0 : n));  // 0 stands for 256
    out.push_back(std::uint8_t(n == 256 ? 0 : n));
    out.push_back(0);  // no palette
    out.push_back(0);
    put16(out, 1);
    put16(out, 32);
    put32(out, std::uint32_t(bodies[i].size()));
    put32(out, std::uint32_t(offset));
    offset += bodies[i].size();
  }
  for (const auto& body : bodies) out.insert(out.end(), body.begin(), body.end());
  return out;
}

}  // namespace art
