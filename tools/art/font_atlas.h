// The 1024 x 512 RGBA font atlas: every glyph of the glyph table drawn inside its cell
// as a white face over a soft dark drop shadow, transparent everywhere else.
#pragma once
#include <string>

#include "image.h"

namespace art {

// Renders the atlas from the TrueType (bold sans-serif) font at `font_path`. On failure
// returns an empty image and says why in `error`.
Image font_atlas(const std::string& font_path, std::string* error);

}  // namespace art
