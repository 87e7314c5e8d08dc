// Effect sounds for the big moments, at 22050 Hz: their energy lies low or in noise,
// and the lower rate halves their size.
#include <algorithm>
#include <cmath>

#include "dsp.h"
#include "instruments.h"

namespace soundtrack {
namespace {

constexpr double kRate = 22050.0;

Signal silence(double seconds) { return Signal(static_cast<size_t>(seconds * kRate), 0.0f); }
double time_of(size_t i) { return static_cast<double>(i) / kRate; }

XmInstrumentData effect(const char* name, Signal s, int base_midi) {
  fade_edges(s, 16, 1200);
  XmInstrumentData ins;
  ins.name = name;
  ins.has_sample = true;
  ins.sample = make_sample(s, kRate, base_midi);
  return ins;
}

}  // namespace

// Two bars of noise whose band climbs five octaves, with a rising tone inside it;
// it stops on the downbeat it leads to.
XmInstrumentData make_riser() {
  const double length = 3.84;
  Signal s = silence(length);
  Noise noise(71);
  Svf band;
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double x = time_of(i) / length;
    const double cutoff = 280.0 * std::pow(2.0, 5.0 * x);
    phase += 180.0 * std::pow(2.0, 3.0 * x) / kRate;
    const double tone = 0.25 * std::sin(2 * kPi * phase);
    s[i] = static_cast<float>((band.step(noise.next(), cutoff, 2.2, kRate).band + tone) * x * x);
  }
  return effect("riser", s, 60);
}

// A falling sub boom under a burst of dark noise.
XmInstrumentData make_impact() {
  Signal s = silence(2.6);
  Noise noise(73);
  Svf dark;
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = time_of(i);
    phase += (34.0 + 60.0 * std::exp(-t / 0.18)) / kRate;
    const double boom = std::sin(2 * kPi * phase) * std::exp(-t / 0.9);
    const double cutoff = 250 + 5000 * std::exp(-t / 0.15);
    const double crack = dark.step(noise.next(), cutoff, 0.8, kRate).low * (0.3 + 0.7 * std::exp(-t / 0.08)) *
                         std::exp(-t / 0.6);
    s[i] = static_cast<float>(std::tanh(1.3 * boom + 1.1 * crack));
  }
  return effect("impact", s, 60);
}

// A wide whoosh falling from bright to dark while the orbits swing open.
XmInstrumentData make_sweep() {
  const double length = 3.6;
  Signal s = silence(length);
  Noise noise(79);
  Svf band;
  for (size_t i = 0; i < s.size(); ++i) {
    const double x = time_of(i) / length;
    const double cutoff = 7000.0 * std::pow(2.0, -5.0 * x);
    const double env = std::min(1.0, x / 0.03) * std::pow(1.0 - x, 1.5);
    const double low = 0.35 * std::sin(2 * kPi * 73.4 * time_of(i)) * std::exp(-x * 4);
    s[i] = static_cast<float>(band.step(noise.next(), cutoff, 2.5, kRate).band * env + low);
  }
  return effect("sweep", s, 60);
}

// D minor partials, each doubled a few cents apart and shimmering at its own rate:
// a bright swell as the sun catches fire, then a long fading glow.
XmInstrumentData make_glow() {
  Signal s = silence(5.0);
  static const double kPartials[][2] = {{146.83, 0.9},  {220.0, 0.6},   {293.66, 0.6}, {349.23, 0.45},
                                        {440.0, 0.4},   {587.33, 0.45}, {880.0, 0.4},  {1174.7, 0.35},
                                        {1396.9, 0.25}, {1760.0, 0.2},  {2349.3, 0.15}};
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = time_of(i);
    const double env = (1.0 - std::exp(-t / 0.25)) * std::exp(-t / 1.6);
    double v = 0;
    for (const auto& p : kPartials)
      v += p[1] * (std::sin(2 * kPi * p[0] * t) + std::sin(2 * kPi * p[0] * 1.004 * t + 1.0)) *
           (1.0 + 0.5 * std::sin(2 * kPi * (3.0 + p[0] / 400.0) * t));
    s[i] = static_cast<float>(v * env);
  }
  // Gentle saturation lowers the peaks of the summed partials, so the glow can stand
  // out over the band without a higher peak.
  float peak = 1e-9f;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  for (float& v : s) v = static_cast<float>(std::tanh(1.6 * v / peak));
  return effect("glow", s, 62);
}

}  // namespace soundtrack
