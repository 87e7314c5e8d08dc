/*
 * Decodes two PNG frames to RGBA and compares their colour channels pixel by pixel. It sums
 * squared differences for the PSNR and counts pixels whose largest channel difference exceeds 3 %
 * of 255. A missing, undecodable or differently sized frame leaves readable false, with the reason
 * in error.
 */
#include "drivers/frame_compare.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include "sys/loaders/image.h"

namespace {
// The image in `path`, decoded to RGBA; empty when unreadable.
DecodedImage read_png(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
  if (bytes.empty()) return {};
  return decode_image(bytes.data(), bytes.size());
}
}  // namespace

FrameDifference compare_png_frames(const std::string& path_a, const std::string& path_b) {
  FrameDifference d;
  DecodedImage a = read_png(path_a);
  DecodedImage b = read_png(path_b);
  if (a.pixels == nullptr || b.pixels == nullptr) {
    d.error = "cannot decode " + (a.pixels == nullptr ? path_a : path_b);
  } else if (a.width != b.width || a.height != b.height) {
    d.error = "the frames differ in size";
  } else {
    d.readable = true;
    d.pixels = a.width * a.height;
    double squares = 0.0;
    for (int p = 0; p < d.pixels; ++p) {
      int largest = 0;
      for (int c = 0; c < 3; ++c) {  // alpha is 255 in both: RGB captures
        const int diff = std::abs(a.pixels[p * 4 + c] - b.pixels[p * 4 + c]);
        squares += static_cast<double>(diff) * diff;
        if (diff > largest) largest = diff;
      }
      // 3 % of 255 is 7.65, so a channel difference of 8 or more marks the pixel.
      if (largest * 100 > 3 * 255) ++d.pixelsOver3;
    }
    const double mse = squares / (3.0 * d.pixels);
    // For an MSE of 1 the PSNR is 10 log10(65025), about 48.1 dB.
    d.psnr = mse == 0.0 ? std::numeric_limits<double>::infinity() : 10.0 * std::log10(255.0 * 255.0 / mse);
  }
  free_image(&a);
  free_image(&b);
  return d;
}
