// Every image the demo embeds: its resource type and id, its size and channel count,
// and how to make and encode it. Generators and tests both work from this list.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "image.h"

namespace art {

struct AssetInfo {
  const char* type;  // "JPG" or "PNG"
  int id;
  int width, height, channels;
};

struct ArtOptions {
  std::string font_path;  // the bold TrueType font the atlas is drawn from
};

std::span<const AssetInfo> asset_catalogue();

// "JPG_145" and the like; the file name adds ".jpg" or ".png".
std::string asset_name(const AssetInfo& asset);
std::string asset_file_name(const AssetInfo& asset);

// The asset called `name` ("JPG_145" or "JPG_145.jpg"), or null.
const AssetInfo* find_asset(const std::string& name);

// Makes the pixels of `asset`. On failure returns an empty image and sets `error`.
Image generate_asset(const AssetInfo& asset, const ArtOptions& options, std::string* error);

// The file bytes of `image` as `asset`'s type wants them.
std::vector<std::uint8_t> encode_asset(const AssetInfo& asset, const Image& image);

}  // namespace art
