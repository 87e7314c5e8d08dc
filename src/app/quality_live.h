// The light shafts' quality over a run: chosen before the first frame (as asked, or by
// timing the exact shafts here), then, for auto's exact choice, watched frame by frame
// and stepped down once when frames keep missing 30 a second. Each choice is said once
// on stderr. Main thread, GL context current.
#pragma once

#include <optional>
#include <string>

#include "scene/light_shafts.h"

// `asked` is --quality ("exact", "fast", "auto"), unset for the default: exact for a
// capture, auto otherwise. Returns the quality now drawn.
ShaftQuality start_quality(const std::optional<std::string>& asked, bool capturing);
// After each live frame.
void quality_frame_done();
// Switches to the other quality (the dev mode's key); auto stops watching.
void toggle_quality();
