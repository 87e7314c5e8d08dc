// F12 in the demo maker's mode: the demo's frame, read back before anything is drawn
// over it, saved as kelvaron-<ms>.png in the working directory (kelvaron-<ms>-2.png and
// on when that name is taken, so a second press at the same time keeps the first).
// Main thread, GL context current.
#pragma once
#include <cstdint>
#include <string>

// Writes the back buffer's `width` x `height` pixels. Returns the file's name, or empty
// after a failure, which has been said on stderr and in the log, naming the file and the
// system's reason.
std::string save_screenshot(uint32_t ms, int width, int height);
