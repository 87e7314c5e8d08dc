/*
 * A fixed table of image references, each a type tag and a resource id, handed out as a span or
 * passed whole to the prefetcher.
 */
#include "intro/intro_images.h"

namespace {
// The same planet id appears twice near the end, so the entry count is larger than the number of
// distinct images.
constexpr ImageRef kImages[] = {
    {"PNG", 200},                                                                        // font atlas
    {"JPG", 147},                                                                        // sun
    {"PNG", 171}, {"PNG", 172}, {"PNG", 190},                                            // sun layer
    {"JPG", 160}, {"JPG", 161}, {"JPG", 162}, {"JPG", 163}, {"JPG", 164},                // sky
    {"JPG", 165}, {"JPG", 149}, {"JPG", 145}, {"JPG", 148}, {"JPG", 150}, {"JPG", 151},  // planets
    {"JPG", 152}, {"JPG", 154}, {"JPG", 153}, {"JPG", 154},
};
}  // namespace

std::span<const ImageRef> intro_images() { return kImages; }

void intro_start_image_prefetch() { start_image_prefetch(kImages, static_cast<int>(std::size(kImages))); }
