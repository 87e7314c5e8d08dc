// The two window measures. Levels are RMS in dBFS with a floor of -60 dBFS, so that
// windows where every player is near silence agree. Pitch is the strongest peak of a
// Hann-windowed 4096-point spectrum, refined between bins by a parabola, compared in
// semitones; windows where any player is below -50 dBFS have no pitch to compare.
#include "xm_window_measures.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace {

constexpr size_t kLevelWindow = 441;   // 10 ms
constexpr size_t kPitchWindow = 4096;  // 93 ms
constexpr double kFloorDb = -60.0;
constexpr double kPitchFloorDb = -50.0;
constexpr double kRate = 44100.0;

double window_db(const std::vector<float>& s, size_t start, size_t n) {
  double sum = 0;
  for (size_t i = start; i < start + n; ++i) sum += static_cast<double>(s[i]) * s[i];
  return std::max(kFloorDb, 10.0 * std::log10(sum / static_cast<double>(n) + 1e-30));
}

// In-place radix-2 transform; the size is a power of two.
void fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> w = std::polar(1.0, -2 * M_PI / static_cast<double>(len));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> wk = 1;
      for (size_t k = 0; k < len / 2; ++k, wk *= w) {
        std::complex<double> u = a[i + k], v = a[i + k + len / 2] * wk;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}

// Frequency of the strongest spectral peak above 30 Hz.
double main_pitch(const std::vector<float>& s, size_t start, std::vector<std::complex<double>>& buf) {
  for (size_t i = 0; i < kPitchWindow; ++i) {
    double hann = 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / kPitchWindow);
    buf[i] = hann * s[start + i];
  }
  fft(buf);
  const size_t first = static_cast<size_t>(30.0 * kPitchWindow / kRate) + 1;
  size_t best = first;
  for (size_t k = first; k < kPitchWindow / 2 - 1; ++k)
    if (std::abs(buf[k]) > std::abs(buf[best])) best = k;
  double a = std::abs(buf[best - 1]), b = std::abs(buf[best]), c = std::abs(buf[best + 1]);
  double shift = (a - 2 * b + c) != 0 ? 0.5 * (a - c) / (a - 2 * b + c) : 0;
  return (static_cast<double>(best) + shift) * kRate / kPitchWindow;
}

double semitones(double f, double g) { return std::abs(12.0 * std::log2(f / g)); }

}  // namespace

double xm_level_db(const std::vector<float>& s) { return s.empty() ? kFloorDb : window_db(s, 0, s.size()); }

WindowCounts xm_window_measures(const std::vector<float>& ours, const std::vector<float>& a,
                                const std::vector<float>& b) {
  WindowCounts n;
  const size_t frames = std::min({ours.size(), a.size(), b.size()});
  for (size_t i = 0; i + kLevelWindow <= frames; i += kLevelWindow) {
    double o = window_db(ours, i, kLevelWindow);
    ++n.level_windows;
    if (std::abs(o - window_db(a, i, kLevelWindow)) > 12 &&
        std::abs(o - window_db(b, i, kLevelWindow)) > 12) {
      ++n.level_off;
      n.level_off_at.push_back(static_cast<double>(i) / kRate);
    }
  }
  std::vector<std::complex<double>> buf(kPitchWindow);
  for (size_t i = 0; i + kPitchWindow <= frames; i += kPitchWindow) {
    if (window_db(ours, i, kPitchWindow) < kPitchFloorDb || window_db(a, i, kPitchWindow) < kPitchFloorDb ||
        window_db(b, i, kPitchWindow) < kPitchFloorDb)
      continue;
    ++n.pitch_windows;
    double o = main_pitch(ours, i, buf);
    if (semitones(o, main_pitch(a, i, buf)) > 0.5 && semitones(o, main_pitch(b, i, buf)) > 0.5) {
      ++n.pitch_off;
      n.pitch_off_at.push_back(static_cast<double>(i) / kRate);
    }
  }
  return n;
}
