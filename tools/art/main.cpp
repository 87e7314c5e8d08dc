// kelvaron_art: writes the demo's generated images.
//
//   kelvaron_art --out DIR [--font TTF] [NAME...]    NAME as JPG_145 or PNG_200; all if none
//   kelvaron_art --contact-sheet FILE [--font TTF]  one PNG showing every image
//   kelvaron_art --list                             the catalogue
//   kelvaron_art --icon FILE --icon-size N          the program's icon, N x N RGBA
//   kelvaron_art --ico FILE                         the icon for Windows: 16, 32, 48, 256 px
//
// Output depends only on the program and the font file: no clock, no threads, no
// environment, so every run writes the same bytes.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "catalogue.h"
#include "contact_sheet.h"
#include "ico.h"
#include "icon.h"
#include "sun.h"

namespace {

constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

int list_assets() {
  for (const art::AssetInfo& a : art::asset_catalogue())
    std::printf("%s\t%d x %d, %d channels\n", art::asset_file_name(a).c_str(), a.width, a.height, a.channels);
  return 0;
}

bool make(const art::AssetInfo& asset, const art::ArtOptions& options, art::Image* image) {
  std::string error;
  *image = art::generate_asset(asset, options, &error);
  if (image->width == 0) {
    std::fprintf(stderr, "kelvaron_art: %s: %s\n", art::asset_name(asset).c_str(), error.c_str());
    return false;
  }
  return true;
}

int write_assets(const std::string& out_dir, const std::vector<std::string>& names,
                 const art::ArtOptions& options) {
  std::vector<const art::AssetInfo*> chosen;
  for (const std::string& name : names) {
    const art::AssetInfo* asset = art::find_asset(name);
    if (!asset) {
      std::fprintf(stderr, "kelvaron_art: unknown asset '%s' (see --list)\n", name.c_str());
      return 2;
    }
    chosen.push_back(asset);
  }
  if (names.empty())
    for (const art::AssetInfo& a : art::asset_catalogue()) chosen.push_back(&a);
  for (const art::AssetInfo* asset : chosen) {
    art::Image image;
    if (!make(*asset, options, &image)) return 1;
    std::string path = out_dir + "/" + art::asset_file_name(*asset);
    if (!art::write_file(path, art::encode_asset(*asset, image))) {
      std::fprintf(stderr, "kelvaron_art: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}

int write_contact_sheet(const std::string& path, const art::ArtOptions& options) {
  std::map<std::string, art::Image> images;
  for (const art::AssetInfo& asset : art::asset_catalogue()) {
    art::Image image;
    if (!make(asset, options, &image)) return 1;
    // Review what ships: the lossy images as the decoder will see them.
    images[art::asset_name(asset)] = art::decode_image(art::encode_asset(asset, image));
  }
  if (!art::write_file(path, art::encode_png(art::contact_sheet(images)))) {
    std::fprintf(stderr, "kelvaron_art: cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}

int write_icon(const std::string& path, int size) {
  if (!art::write_file(path, art::encode_png(art::sun_icon(art::sun_surface(), size)))) {
    std::fprintf(stderr, "kelvaron_art: cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}

// The sizes Explorer, the taskbar and the window switcher pick from, smallest first.
int write_ico(const std::string& path) {
  const art::Image map = art::sun_surface();
  std::vector<art::Image> sizes;
  for (int size : {16, 32, 48, 256}) sizes.push_back(art::sun_icon(map, size));
  if (!art::write_file(path, art::encode_ico(sizes))) {
    std::fprintf(stderr, "kelvaron_art: cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Writes the demo's generated images"};
  std::string out_dir, sheet_path;
  art::ArtOptions options{kDefaultFont};
  std::vector<std::string> names;
  bool list = false;
  std::string icon_path;
  int icon_size = 256;
  std::string ico_path;
  app.add_option("--out", out_dir, "Directory for the image files");
  app.add_option("--contact-sheet", sheet_path, "Write one PNG showing every image");
  app.add_option("--font", options.font_path, "Bold TrueType font for the atlas")->capture_default_str();
  app.add_flag("--list", list, "List the images and their sizes");
  app.add_option("--icon", icon_path, "Write the program's icon (PNG) to this file");
  app.add_option("--icon-size", icon_size, "Icon width and height in pixels")
      ->check(CLI::Range(16, 1024))
      ->capture_default_str();
  app.add_option("--ico", ico_path, "Write the Windows icon file (16, 32, 48 and 256 px)");
  app.add_option("names", names, "Images to write (all if none), e.g. JPG_145 PNG_200");
  CLI11_PARSE(app, argc, argv);

  if (list) return list_assets();
  if (!icon_path.empty()) return write_icon(icon_path, icon_size);
  if (!ico_path.empty()) return write_ico(ico_path);
  if (!sheet_path.empty()) return write_contact_sheet(sheet_path, options);
  if (out_dir.empty()) {
    std::fprintf(stderr, "kelvaron_art: give --out DIR, --contact-sheet FILE or --list\n");
    return 2;
  }
  return write_assets(out_dir, names, options);
}
