#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "sys/loaders/image.h"

namespace {

void append_bytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<unsigned char>*>(context);
  const auto* bytes = static_cast<const unsigned char*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// A width x height image, `channels` per texel, whose top half is red and bottom
// half blue, so that a flipped decode shows.
std::vector<unsigned char> two_band_pixels(int width, int height, int channels) {
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * channels);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      unsigned char* p = &pixels[(static_cast<std::size_t>(y) * width + x) * channels];
      const bool top = y < height / 2;
      p[0] = top ? 255 : 0;
      p[1] = 0;
      p[2] = top ? 0 : 255;
      if (channels == 4) p[3] = 128;
    }
  }
  return pixels;
}

std::vector<unsigned char> encode_jpg(int width, int height) {
  std::vector<unsigned char> file;
  const auto pixels = two_band_pixels(width, height, 3);
  stbi_write_jpg_to_func(&append_bytes, &file, width, height, 3, pixels.data(), 95);
  return file;
}

std::vector<unsigned char> encode_png(int width, int height, int channels) {
  std::vector<unsigned char> file;
  const auto pixels = two_band_pixels(width, height, channels);
  stbi_write_png_to_func(&append_bytes, &file, width, height, channels, pixels.data(), width * channels);
  return file;
}

const unsigned char* texel(const DecodedImage& image, int x, int y) {
  return &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
}

}  // namespace

TEST(DecodeImage, ThreeChannelJpegComesBackAsOpaqueRgba) {
  const auto file = encode_jpg(64, 32);
  DecodedImage image = decode_image(file.data(), file.size());
  ASSERT_NE(image.pixels, nullptr);
  EXPECT_EQ(image.width, 64);
  EXPECT_EQ(image.height, 32);
  EXPECT_EQ(image.internal_format, static_cast<GLenum>(GL_RGBA8));
  EXPECT_EQ(image.pixel_format, static_cast<GLenum>(GL_RGBA));
  bool opaque = true;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) opaque = opaque && texel(image, x, y)[3] == 255;
  }
  EXPECT_TRUE(opaque);
  // Rows unflipped: the file's top row (red) is the first row.
  EXPECT_GT(texel(image, 10, 2)[0], 200);
  EXPECT_LT(texel(image, 10, 2)[2], 60);
  EXPECT_GT(texel(image, 10, 29)[2], 200);
  free_image(&image);
  EXPECT_EQ(image.pixels, nullptr);
}

// The fire ramp's shape: a three-channel PNG of 256 x 20.
TEST(DecodeImage, PngOfThreeOrFourChannelsBecomesRgba) {
  struct Case {
    int channels;
    unsigned char alpha;
  };
  for (const Case c : {Case{3, 255}, Case{4, 128}}) {
    const auto file = encode_png(256, 20, c.channels);
    DecodedImage image = decode_image(file.data(), file.size());
    ASSERT_NE(image.pixels, nullptr) << c.channels;
    EXPECT_EQ(image.width, 256);
    EXPECT_EQ(image.height, 20);
    const unsigned char* top = texel(image, 255, 0);
    const unsigned char* bottom = texel(image, 0, 19);
    EXPECT_EQ(top[0], 255);
    EXPECT_EQ(top[2], 0);
    EXPECT_EQ(bottom[2], 255);
    EXPECT_EQ(bottom[3], c.alpha);
    free_image(&image);
  }
}

TEST(DecodeImage, BadBytesGiveNoPixelsAndNoSize) {
  const auto jpg = encode_jpg(16, 16);
  const unsigned char garbage[] = "not an image at all";
  struct Case {
    const unsigned char* bytes;
    std::size_t size;
  };
  const Case cases[] = {
      {garbage, sizeof garbage},
      {jpg.data(), 20},  // truncated inside the header
      {nullptr, 0},
      {jpg.data(), 0},
  };
  for (const Case& c : cases) {
    DecodedImage image = decode_image(c.bytes, c.size);
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.height, 0);
    free_image(&image);  // harmless on an empty image
  }
}

// stb reads more formats than the demo's images come in, and some of its readers misread
// hostile files (a 16-bit PNM is read past its buffer; fuzz/regressions-image keeps the
// file): only JPEG and PNG are decoded.
TEST(DecodeImage, FormatsOtherThanJpegAndPngAreRefused) {
  const auto pixels = two_band_pixels(8, 8, 3);
  std::vector<unsigned char> bmp, tga, hdr;
  stbi_write_bmp_to_func(&append_bytes, &bmp, 8, 8, 3, pixels.data());
  stbi_write_tga_to_func(&append_bytes, &tga, 8, 8, 3, pixels.data());
  const std::vector<float> light(8 * 8 * 3, 0.5f);
  stbi_write_hdr_to_func(&append_bytes, &hdr, 8, 8, 3, light.data());
  const std::string pgm16 = std::string("P5\n2 2\n65535\n") + std::string(8, '\x7f');
  const std::vector<unsigned char> pnm(pgm16.begin(), pgm16.end());
  struct Case {
    const char* format;
    const std::vector<unsigned char>& file;
  };
  for (const Case& c : {Case{"BMP", bmp}, Case{"TGA", tga}, Case{"HDR", hdr}, Case{"16-bit PGM", pnm}}) {
    ASSERT_FALSE(c.file.empty()) << c.format;
    DecodedImage image = decode_image(c.file.data(), c.file.size());
    EXPECT_EQ(image.pixels, nullptr) << c.format;
    EXPECT_EQ(image.width, 0) << c.format;
  }
}

// Offset of the first segment with `marker` in a JPEG, or 0.
std::size_t segment_at(const std::vector<unsigned char>& file, unsigned char marker) {
  const unsigned char pattern[] = {0xFF, marker};
  const auto at = std::search(file.begin(), file.end(), std::begin(pattern), std::end(pattern));
  return at == file.end() ? 0 : static_cast<std::size_t>(at - file.begin());
}

// Huffman tables stb would misuse: one whose sixteen code counts add up to more than
// 256 (built past its arrays), and a scan naming a table the file never defined (read
// from memory never set). Such a JPEG is refused before stb reads it.
TEST(DecodeImage, JpegWithUnsoundHuffmanTablesIsRefused) {
  const auto intact = encode_jpg(16, 16);
  const std::size_t dht = segment_at(intact, 0xC4);
  const std::size_t sos = segment_at(intact, 0xDA);
  ASSERT_GT(dht, 0u);
  ASSERT_GT(sos, 0u);
  DecodedImage image = decode_image(intact.data(), intact.size());
  EXPECT_NE(image.pixels, nullptr);
  free_image(&image);
  struct Case {
    const char* what;
    std::size_t at;
    unsigned char value;
  };
  const Case cases[] = {
      // FF C4, the length, class and slot, then the counts of codes 1 to 16 bits long.
      {"255 more codes of 16 bits", dht + 5 + 15, 0xFF},
      // FF DA, the length, the component count, the first component's id, its tables.
      {"a scan naming tables 3", sos + 6, 0x33},
  };
  for (const Case& c : cases) {
    auto file = intact;
    ASSERT_LT(c.at, file.size());
    file[c.at] = c.value;
    image = decode_image(file.data(), file.size());
    EXPECT_EQ(image.pixels, nullptr) << c.what;
    EXPECT_EQ(image.width, 0) << c.what;
  }
}

// A header may claim any size from a few bytes: sides past kMaxImageSide are refused
// before anything is set aside, and so is a PNG chunk longer than the file holds (stb
// would set aside its whole length first).
TEST(DecodeImage, ImagesLargerThanTheLimitOrLongerThanTheFileAreRefused) {
  const auto widest = encode_png(kMaxImageSide, 1, 3);
  DecodedImage image = decode_image(widest.data(), widest.size());
  EXPECT_EQ(image.width, kMaxImageSide);
  free_image(&image);

  const auto too_wide = encode_png(kMaxImageSide + 1, 1, 3);
  const auto too_tall = encode_jpg(1, kMaxImageSide + 1);
  auto chunk_too_long = encode_png(16, 16, 3);
  chunk_too_long[8 + 12 + 13] = 0x3A;  // the length of the chunk after IHDR: over 900 MB
  struct Case {
    const char* what;
    const std::vector<unsigned char>& file;
  };
  for (const Case& c : {Case{"too wide", too_wide}, Case{"too tall", too_tall}, Case{"chunk", chunk_too_long}}) {
    image = decode_image(c.file.data(), c.file.size());
    EXPECT_EQ(image.pixels, nullptr) << c.what;
    EXPECT_EQ(image.width, 0) << c.what;
  }
}

TEST(LoadResourceImage, MissingResourceGivesAnEmptyImage) {
  // No image has id 9999; id 1 exists, but as the loading font, of another type.
  for (DecodedImage image : {load_jpg_resource(9999), load_png_resource(1)}) {
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.height, 0);
  }
}
