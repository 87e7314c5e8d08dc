// Two captured frames (PNG files) compared as a person would judge a driver's
// rendering: the peak signal-to-noise ratio over the colour channels, and how many
// pixels differ visibly (some channel by more than 3 % of full scale).
#pragma once

#include <string>

struct FrameDifference {
  bool readable = false;  // both files decoded, at the same size
  std::string error;      // why not, when not readable
  int pixels = 0;         // in one frame
  int pixelsOver3 = 0;    // pixels with a channel more than 3 % apart
  double psnr = 0.0;      // dB; infinite when the frames are identical
};

FrameDifference compare_png_frames(const std::string& path_a, const std::string& path_b);
