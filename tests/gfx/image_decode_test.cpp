#include <gtest/gtest.h>
#include <stb_image_write.h>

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

TEST(LoadResourceImage, MissingResourceGivesAnEmptyImage) {
  // No image has id 9999; id 1 exists, but as the loading font, of another type.
  for (DecodedImage image : {load_jpg_resource(9999), load_png_resource(1)}) {
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.height, 0);
  }
}
