// Turns the song description into the module's patterns and order list: one pattern
// per entry of the order, 64 rows of sixteenth notes, 32 channels.
#pragma once

#include <string>

#include "channels.h"
#include "song.h"
#include "xm_module.h"

namespace soundtrack {

// Fills the patterns, order list, restart position, tempo and BPM of `module`.
// Returns an empty string on success, otherwise what is wrong with the description.
std::string arrange(const Song& song, XmModuleData& module);

}  // namespace soundtrack
