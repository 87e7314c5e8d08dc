/*
 * measure clips each sample to ±1, then takes the largest magnitude, the RMS over both channels
 * together, each side's mean and the ratio of side to mid energy. to_db turns amplitudes into
 * dBFS.
 */
#include "levels.h"

#include <algorithm>
#include <cmath>

namespace soundtrack_check {

double to_db(double amplitude) { return amplitude > 1e-10 ? 20.0 * std::log10(amplitude) : -200.0; }

Levels measure(const std::vector<float>& stereo, size_t first, size_t last) {
  double peak = 0, sum_sq = 0, sum[2] = {0, 0}, mid_sq = 0, side_sq = 0;
  for (size_t f = first; f < last; ++f) {
    const double l = std::clamp<double>(stereo[2 * f], -1.0, 1.0),
                 r = std::clamp<double>(stereo[2 * f + 1], -1.0, 1.0);
    peak = std::max({peak, std::fabs(l), std::fabs(r)});
    sum_sq += l * l + r * r;
    sum[0] += l, sum[1] += r;
    mid_sq += (l + r) * (l + r), side_sq += (l - r) * (l - r);
  }
  Levels out;
  // An empty range divides by 1, leaving zero sums and -200 dB rather than NaN.
  const double n = static_cast<double>(last > first ? last - first : 1);
  out.peak_db = to_db(peak);
  out.rms_db = to_db(std::sqrt(sum_sq / (2 * n)));
  out.dc[0] = sum[0] / n, out.dc[1] = sum[1] / n;
  out.side_ratio = mid_sq > 0 ? std::sqrt(side_sq / mid_sq) : 0;
  return out;
}

}  // namespace soundtrack_check
