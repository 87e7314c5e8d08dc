// How long the build spends making the images: each image generated and encoded on
// its own, then the whole set as a two-job build runs it (two workers taking images
// from one list), which is the figure that must stay under ten seconds.
//
//   kelvaron_art_bench [--font TTF]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "catalogue.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Generates and encodes one image; returns the encoded size so the work is not elided.
std::size_t make(const art::AssetInfo& asset, const art::ArtOptions& options) {
  std::string error;
  art::Image image = art::generate_asset(asset, options, &error);
  if (image.width == 0) {
    std::fprintf(stderr, "%s: %s\n", art::asset_name(asset).c_str(), error.c_str());
    std::exit(1);
  }
  return art::encode_asset(asset, image).size();
}

}  // namespace

int main(int argc, char** argv) {
  art::ArtOptions options{"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
  if (argc == 3 && std::strcmp(argv[1], "--font") == 0) options.font_path = argv[2];

  std::printf("%-12s %10s %10s\n", "image", "seconds", "bytes");
  double serial = 0;
  for (const art::AssetInfo& asset : art::asset_catalogue()) {
    auto start = Clock::now();
    std::size_t bytes = make(asset, options);
    double t = seconds_since(start);
    serial += t;
    std::printf("%-12s %10.3f %10zu\n", art::asset_file_name(asset).c_str(), t, bytes);
  }
  std::printf("all images, one after another: %.2f s\n", serial);

  auto catalogue = art::asset_catalogue();
  std::atomic<std::size_t> next{0};
  auto worker = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < catalogue.size();) make(catalogue[i], options);
  };
  auto start = Clock::now();
  std::thread a(worker), b(worker);
  a.join();
  b.join();
  std::printf("all images, two jobs at once:  %.2f s (limit 10 s)\n", seconds_since(start));
  return 0;
}
