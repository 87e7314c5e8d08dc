// Fills the display settings from the command line instead of the setup dialog.
#pragma once

#include "app/options.h"
#include "sys/display_settings.h"

// Runs the setup dialog's own logic without a window: its preselection, then the
// options given, then OK. Fullscreen stays off unless asked for.
void settings_from_options(const Options& options, DisplaySettings* settings);
