// The Windows icon file: several sizes of one RGBA picture in one .ico, as the
// resource compiler embeds it as the program's icon group.
#pragma once
#include <cstdint>
#include <vector>

#include "image.h"

namespace art {

// An .ico holding `images` (square RGBA, 1..256 px, in the order given). Sizes up to
// 128 px are stored as 32-bit bitmaps with their AND mask, which every Windows reads;
// larger ones as PNG, which Windows reads from Vista on and which keeps the file small.
// Empty when an image is not square RGBA of a size an icon can have.
std::vector<std::uint8_t> encode_ico(const std::vector<Image>& images);

}  // namespace art
