// One review picture of every generated image: the planets as lit globes and as flat
// maps, the sun, a panorama and the faces of the sky, the masks tiled 2 x 2, the fire
// ramp, the font atlas and a line of text laid out from the glyph table.
#pragma once
#include <map>
#include <string>

#include "image.h"

namespace art {

// `assets` maps asset names ("JPG_145", ...) to their pixels; every catalogued asset
// must be present.
Image contact_sheet(const std::map<std::string, Image>& assets);

}  // namespace art
