// Writing images to disk (capture). Any thread.
#pragma once

#include <string>

// Writes a PNG from rows stored bottom row first, as GL reads them back. On failure
// returns false with the system's reason in `reason` ("No space left on device") and
// leaves no file behind: a frame is either whole or absent.
bool write_png_bottom_up(const char* path, int width, int height, int channels, const unsigned char* pixels,
                         std::string* reason);
