// Writing images to disk (capture). Any thread.
#pragma once

// Writes a PNG from rows stored bottom row first, as GL reads them back. True on success.
bool write_png_bottom_up(const char* path, int width, int height, int channels, const unsigned char* pixels);
