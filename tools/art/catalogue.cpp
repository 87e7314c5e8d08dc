/*
 * Turns the fixed asset table into names, lookups, pixels and file bytes. generate_asset sends
 * each entry by its type string and id to the sun, sky, planet, mask, ramp or font generator, and
 * encode_asset picks JPEG or PNG by the same type string. Names are built from type and id, so
 * find_asset accepts either the bare name or the file name.
 */
#include "catalogue.h"

#include <cstring>

#include "font_atlas.h"
#include "planets.h"
#include "sky.h"
#include "sun.h"
#include "sun_masks.h"

namespace art {
namespace {

// Each entry's size and channel count describe what its generator yields: JPG entries are
// 3-channel, PNG entries 4-channel except id 190.
constexpr AssetInfo kAssets[] = {
    {"JPG", 145, 256, 256, 3},   {"JPG", 146, 256, 256, 3},   {"JPG", 147, 640, 640, 3},
    {"JPG", 148, 256, 256, 3},   {"JPG", 149, 256, 256, 3},   {"JPG", 150, 256, 256, 3},
    {"JPG", 151, 256, 256, 3},   {"JPG", 152, 256, 256, 3},   {"JPG", 153, 256, 256, 3},
    {"JPG", 154, 256, 256, 3},   {"JPG", 160, 1024, 1024, 3}, {"JPG", 161, 1024, 1024, 3},
    {"JPG", 162, 1024, 1024, 3}, {"JPG", 163, 1024, 1024, 3}, {"JPG", 164, 1024, 1024, 3},
    {"JPG", 165, 1024, 1024, 3}, {"PNG", 171, 512, 512, 4},   {"PNG", 172, 512, 512, 4},
    {"PNG", 190, 256, 20, 3},    {"PNG", 200, 1024, 512, 4},
};

// High enough that stb's encoder keeps full-resolution colour (no chroma subsampling),
// which faint coloured stars and thin cloud streaks need.
constexpr int kJpegQuality = 92;

bool is_jpg(const AssetInfo& asset) { return std::strcmp(asset.type, "JPG") == 0; }

}  // namespace

std::span<const AssetInfo> asset_catalogue() { return kAssets; }

std::string asset_name(const AssetInfo& asset) {
  return std::string(asset.type) + "_" + std::to_string(asset.id);
}

std::string asset_file_name(const AssetInfo& asset) {
  return asset_name(asset) + (is_jpg(asset) ? ".jpg" : ".png");
}

const AssetInfo* find_asset(const std::string& name) {
  for (const AssetInfo& asset : kAssets) {
    // A linear scan matching either form: "JPG_145" and "JPG_145.jpg" both find the entry, while
    // "JPG_145.png" finds nothing.
    if (name == asset_name(asset) || name == asset_file_name(asset)) return &asset;
  }
  return nullptr;
}

Image generate_asset(const AssetInfo& asset, const ArtOptions& options, std::string* error) {
  if (is_jpg(asset)) {
    if (asset.id == 147) return sun_surface();
    // Id 160 becomes face 0 and 165 face 5; any other JPG id, including a sky id at or past
    // kSkyFaceCount, falls through to planet_surface.
    if (asset.id >= 160 && asset.id < 160 + kSkyFaceCount) return sky_face(asset.id - 160);
    return planet_surface(asset.id);
  }
  // PNG ids not listed here fall through to the error below.
  switch (asset.id) {
    case 171: return cloud_mask(0.45f, 171);
    case 172: return cloud_mask(0.36f, 172);
    case 190: return fire_ramp();
    // The font generator is the only one that reads a file, and it fills `error` itself when it
    // fails.
    case 200: return font_atlas(options.font_path, error);
  }
  *error = "no generator for " + asset_name(asset);
  return {};
}

std::vector<std::uint8_t> encode_asset(const AssetInfo& asset, const Image& image) {
  return is_jpg(asset) ? encode_jpg(image, kJpegQuality) : encode_png(image);
}

}  // namespace art
