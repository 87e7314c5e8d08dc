// The PNG encoders: every image decodes, by a strict decoder (chunk CRCs and the zlib
// checksum verified) and by stb's, to the pixels given, top row first, from both
// encoders alike; and a file that cannot be written is reported with the system's
// reason and not left behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <spng.h>
#include <stb_image.h>
#include <sys/resource.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/image_file.h"

namespace {
namespace fs = std::filesystem;

struct Image {
  const char* name;
  int width, height, channels;
  std::vector<unsigned char> pixels;  // bottom row first
};

// Smooth gradients with a little noise (as a rendered frame), pure noise (which does
// not compress: the output's worst case), and the small and odd sizes.
Image make_image(const char* name, int width, int height, int channels, int noise) {
  Image image{name, width, height, channels, {}};
  image.pixels.resize(static_cast<size_t>(width) * height * channels);
  std::mt19937 random(static_cast<unsigned>(width * 31 + height));
  size_t i = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < channels; ++c) {
        const int smooth = (x * (c + 1) + y * 3) & 255;
        image.pixels[i++] = static_cast<unsigned char>(smooth + static_cast<int>(random() % (noise + 1)));
      }
    }
  }
  return image;
}

std::vector<Image> images() {
  return {make_image("one pixel", 1, 1, 3, 0),      make_image("odd size", 7, 3, 3, 4),
          make_image("frame-like", 640, 480, 3, 3), make_image("noise", 97, 61, 3, 255),
          make_image("with alpha", 5, 4, 4, 2),     make_image("one column", 1, 50, 3, 9)};
}

// The pixels a decoder should find: the given rows, top row first.
std::vector<unsigned char> top_down(const Image& image) {
  const size_t row = static_cast<size_t>(image.width) * image.channels;
  std::vector<unsigned char> out(image.pixels.size());
  for (int y = 0; y < image.height; ++y) {
    std::memcpy(&out[row * y], &image.pixels[row * (image.height - 1 - y)], row);
  }
  return out;
}

std::vector<unsigned char> decode_strictly(const unsigned char* png, size_t size, int channels) {
  spng_ctx* ctx = spng_ctx_new(0);
  spng_set_png_buffer(ctx, png, size);
  const int format = channels == 4 ? SPNG_FMT_RGBA8 : SPNG_FMT_RGB8;
  size_t bytes = 0;
  std::vector<unsigned char> out;
  if (spng_decoded_image_size(ctx, format, &bytes) == 0) {
    out.resize(bytes);
    if (spng_decode_image(ctx, out.data(), bytes, format, 0) != 0) out.clear();
  }
  spng_ctx_free(ctx);
  return out;
}

std::vector<unsigned char> decode_stb(const unsigned char* png, size_t size, int channels) {
  int w = 0, h = 0, n = 0;
  unsigned char* p = stbi_load_from_memory(png, static_cast<int>(size), &w, &h, &n, channels);
  if (p == nullptr) return {};
  std::vector<unsigned char> out(p, p + static_cast<size_t>(w) * h * channels);
  stbi_image_free(p);
  return out;
}

TEST(PngEncoder, EveryImageDecodesToItsPixelsFromBothEncoders) {
  for (const Image& image : images()) {
    const std::vector<unsigned char> expected = top_down(image);
    for (PngEncoding encoding : {PngEncoding::kFast, PngEncoding::kStb}) {
      SCOPED_TRACE(std::string(image.name) + (encoding == PngEncoding::kFast ? ", fast" : ", stb"));
      PngEncoder* e = png_encoder_create(image.width, image.height, image.channels, encoding);
      // Twice with the same encoder: its memory is reused, not worn out.
      for (int round = 0; round < 2; ++round) {
        const unsigned char* png = nullptr;
        size_t size = 0;
        ASSERT_TRUE(png_encode_bottom_up(e, image.pixels.data(), &png, &size));
        EXPECT_TRUE(decode_strictly(png, size, image.channels) == expected);
        EXPECT_TRUE(decode_stb(png, size, image.channels) == expected);
      }
      png_encoder_destroy(e);
    }
  }
}

class PngFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("png_encoder_test_" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(PngFile, AWrittenFileHoldsTheImage) {
  const Image image = make_image("frame-like", 64, 48, 3, 3);
  const fs::path path = dir_ / "frame.png";
  std::string reason;
  ASSERT_TRUE(write_png_bottom_up(path.c_str(), image.width, image.height, 3, image.pixels.data(), &reason));
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> png((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
  EXPECT_TRUE(decode_strictly(png.data(), png.size(), 3) == top_down(image));
}

// Each way a write can fail gives the system's reason; no partial file stays, and a
// device named as the target is left alone.
TEST_F(PngFile, AFailedWriteGivesTheReasonAndLeavesNoFile) {
  const Image image = make_image("frame-like", 64, 48, 3, 3);
  struct Case {
    fs::path path;
    const char* reason;
  };
  const Case cases[] = {{"/dev/full", "No space left on device"},
                        {dir_ / "missing" / "frame.png", "No such file or directory"},
                        {dir_, "Is a directory"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    std::string reason;
    EXPECT_FALSE(
        write_png_bottom_up(c.path.c_str(), image.width, image.height, 3, image.pixels.data(), &reason));
    EXPECT_EQ(reason, c.reason);
  }
  EXPECT_TRUE(fs::exists("/dev/full"));
}

// Under a file-size limit of 4 kB (SIGXFSZ ignored, so the write fails with EFBIG): the
// result, the reason, and whether the file stayed, as one line on stderr.
void write_under_a_size_limit(const fs::path& path) {
  const Image image = make_image("noise", 97, 61, 3, 255);  // about 18 kB whatever the encoder
  signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{4096, 4096};
  setrlimit(RLIMIT_FSIZE, &limit);
  std::string reason;
  const bool ok =
      write_png_bottom_up(path.c_str(), image.width, image.height, 3, image.pixels.data(), &reason);
  std::fprintf(stderr, "%s|%s|%d", ok ? "written" : "failed", reason.c_str(), fs::exists(path) ? 1 : 0);
  std::exit(0);
}

// A file cut short by the size limit is removed.
TEST_F(PngFile, AFileCutShortByTheSizeLimitIsRemoved) {
  EXPECT_EXIT(write_under_a_size_limit(dir_ / "frame.png"), ::testing::ExitedWithCode(0),
              "^failed\\|File too large\\|0$");
}

}  // namespace
