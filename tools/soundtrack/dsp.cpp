#include "dsp.h"

#include <algorithm>
#include <cmath>

namespace soundtrack {

float Noise::next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(static_cast<double>(state_) / 2147483648.0 - 1.0);
}

Svf::Out Svf::step(float x, double cutoff_hz, double q, double rate) {
  const double g = std::tan(kPi * std::min(cutoff_hz, rate * 0.45) / rate);
  const double k = 1.0 / q;
  const double a1 = 1.0 / (1.0 + g * (g + k));
  const double v3 = x - ic2_;
  const double v1 = a1 * ic1_ + g * a1 * v3;
  const double v2 = ic2_ + g * v1;
  ic1_ = 2 * v1 - ic1_;
  ic2_ = 2 * v2 - ic2_;
  const double low = v2, band = v1;
  return {static_cast<float>(low), static_cast<float>(band), static_cast<float>(x - k * band - low)};
}

float OnePole::lowpass(float x, double cutoff_hz, double rate) {
  const double a = 1.0 - std::exp(-2.0 * kPi * cutoff_hz / rate);
  y_ += a * (x - y_);
  return static_cast<float>(y_);
}

static Signal harmonic_table(int size, int harmonics, bool odd_only) {
  Signal t(static_cast<size_t>(size));
  for (int i = 0; i < size; ++i) {
    double v = 0;
    for (int h = 1; h <= harmonics; h += odd_only ? 2 : 1) v += std::sin(2 * kPi * h * i / size) / h;
    t[static_cast<size_t>(i)] = static_cast<float>(v);
  }
  return t;
}

Signal saw_table(int size, int harmonics) { return harmonic_table(size, harmonics, false); }
Signal square_table(int size, int harmonics) { return harmonic_table(size, harmonics, true); }

float wave_at(const Signal& table, double phase) {
  const double p = (phase - std::floor(phase)) * static_cast<double>(table.size());
  const size_t i = static_cast<size_t>(p) % table.size();
  const size_t j = (i + 1) % table.size();
  const float f = static_cast<float>(p - std::floor(p));
  return table[i] + f * (table[j] - table[i]);
}

double midi_hz(double m) { return 440.0 * std::pow(2.0, (m - 69.0) / 12.0); }

void tune_sample(XmSampleData& sample, double rate, int base_midi) {
  // XM plays note n (0-based, C-0 = 0) at 8363 × 2^((n + relative - 48)/12 + finetune/1536)
  // frames per second; MIDI note m is XM note m - 12.
  const double semis = 12.0 * std::log2(rate / 8363.0) + 60.0 - base_midi;
  int relative = static_cast<int>(std::lround(semis));
  int fine = static_cast<int>(std::lround((semis - relative) * 128.0));
  fine -= fine % 2;  // even, so that players which halve the finetune agree exactly
  sample.relative_note = static_cast<int8_t>(relative);
  sample.finetune = static_cast<int8_t>(std::clamp(fine, -128, 126));
}

void fade_edges(Signal& s, int in_frames, int out_frames) {
  const int n = static_cast<int>(s.size());
  for (int i = 0; i < std::min(in_frames, n); ++i)
    s[static_cast<size_t>(i)] *= static_cast<float>(i) / in_frames;
  for (int i = 0; i < std::min(out_frames, n); ++i)
    s[static_cast<size_t>(n - 1 - i)] *= static_cast<float>(i) / out_frames;
}

// A one-shot with a lopsided start (a kick's first half-wave) carries a net offset
// into the mix; a 20 Hz high-pass takes it out, and the end fades back to zero.
static void remove_slow_drift(Signal& s, double rate) {
  OnePole slow;
  for (float& v : s) v -= slow.lowpass(v, 20.0, rate);
  fade_edges(s, 0, 256);
}

// A looping sample would hold any offset for as long as its note lasts: its mean is
// subtracted, which keeps the loop seamless.
static double mean_of(const Signal& s) {
  double sum = 0;
  for (float v : s) sum += v;
  return s.empty() ? 0 : sum / static_cast<double>(s.size());
}

XmSampleData make_sample(const Signal& s, double rate, int base_midi, float peak, uint32_t loop_start,
                         uint32_t loop_length) {
  Signal x = s;
  double mean = 0;
  if (loop_length > 0) mean = mean_of(x);
  else remove_slow_drift(x, rate);
  double max = 1e-9;
  for (float v : x) max = std::max(max, std::fabs(v - mean));
  XmSampleData out;
  out.frames.resize(x.size());
  const double scale = peak * 32767.0 / max;
  for (size_t i = 0; i < x.size(); ++i)
    out.frames[i] = static_cast<int16_t>(std::clamp(std::lround((x[i] - mean) * scale), -32767L, 32767L));
  out.loop_start = loop_start;
  out.loop_length = loop_length;
  tune_sample(out, rate, base_midi);
  return out;
}

}  // namespace soundtrack
