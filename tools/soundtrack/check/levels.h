// Loudness figures of a stereo render: peak, RMS and DC offset in dBFS.
#pragma once

#include <cstddef>
#include <vector>

namespace soundtrack_check {

struct Levels {
  double peak_db = -200;
  double rms_db = -200;
  double dc[2] = {0, 0};  // mean of each side, fraction of full scale
  double side_ratio = 0;  // RMS of (L - R) / RMS of (L + R): 0 is mono
};

// Figures of frames [first, last) of interleaved stereo, clipped to full scale first
// as a 16-bit output would be.
Levels measure(const std::vector<float>& stereo, size_t first, size_t last);

double to_db(double amplitude);

}  // namespace soundtrack_check
