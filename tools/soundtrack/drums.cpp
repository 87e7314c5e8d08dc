// Drum one-shots at 44100 Hz, tuned so that C-4 plays them at their own rate.
#include <algorithm>
#include <cmath>

#include "dsp.h"
#include "instruments.h"

namespace soundtrack {
namespace {

// Matches the rate handed to make_sample in one_shot, so every time_of and filter call here runs
// at the rate the sample is tuned for.
constexpr double kRate = 44100.0;
constexpr int kDrumNote = 60;  // MIDI C4 = XM C-4

// The length is truncated to whole frames, for example 0.5 s gives 22050 frames and 0.14 s gives
// 6174.
Signal silence(double seconds) { return Signal(static_cast<size_t>(seconds * kRate), 0.0f); }
double time_of(size_t i) { return static_cast<double>(i) / kRate; }

// The signal arrives by value and gets an 8-frame fade-in and a 256-frame fade-out. make_sample is
// then called with no loop, so it removes slow drift and scales the peak to `peak` of full scale.
XmInstrumentData one_shot(const char* name, Signal s, float peak = 0.95f) {
  fade_edges(s, 8, 256);
  XmInstrumentData ins;
  ins.name = name;
  ins.has_sample = true;
  ins.sample = make_sample(s, kRate, kDrumNote, peak);
  return ins;
}

// Six square waves at inharmonic ratios: the metallic body of hats and cymbals.
float metal(double t) {
  static const double kFreqs[6] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
  double v = 0;
  // Each partial is the sign of a sine at its ratio times 2.1, so it adds exactly +1 or -1. The
  // sum lies in [-6, 6], and dividing by 6 keeps the result within [-1, 1].
  for (double f : kFreqs) v += std::sin(2 * kPi * f * 2.1 * t) > 0 ? 1.0 : -1.0;
  return static_cast<float>(v / 6.0);
}

// Metal plus seeded noise, passed through two high-passes at the same cutoff and Q for a steeper
// slope, then shaped by an exponential decay with time constant `decay` seconds.
Signal cymbal(double seconds, double decay, uint32_t seed, double highpass_hz) {
  Signal s = silence(seconds);
  Noise noise(seed);
  Svf hp1, hp2;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = time_of(i);
    const float x = 0.6f * metal(t) + 0.5f * noise.next();
    // The two filters are separate objects because each keeps its own state; feeding both stages
    // through one Svf would mix their integrators.
    const float h = hp2.step(hp1.step(x, highpass_hz, 0.7, kRate).high, highpass_hz, 0.7, kRate).high;
    s[i] = h * static_cast<float>(std::exp(-t / decay));
  }
  return s;
}

}  // namespace

XmInstrumentData make_kick() {
  Signal s = silence(0.5);
  Noise noise(11);
  OnePole click_filter;
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = time_of(i);
    // Phase is kept in cycles and advanced by the instantaneous frequency over the rate. The pitch
    // starts at 46 + 120 + 60 = 226 Hz and settles toward 46 Hz without phase jumps.
    phase += (46.0 + 120.0 * std::exp(-t / 0.03) + 60.0 * std::exp(-t / 0.004)) / kRate;
    const double body = std::sin(2 * kPi * phase) * std::exp(-t / 0.32);
    const double click = click_filter.lowpass(noise.next(), 3500, kRate) * std::exp(-t / 0.004);
    // tanh at gain 1.6 rounds off the body and click peaks and keeps the sum within (-1, 1) before
    // make_sample rescales it.
    s[i] = static_cast<float>(std::tanh(1.6 * (body + 0.8 * click)));
  }
  return one_shot("kick", s);
}

XmInstrumentData make_snare() {
  // Two decaying tones at 188 and 331 Hz under band-passed noise at 3200 Hz, which fades with a
  // 0.11 s time constant.
  Signal s = silence(0.38);
  Noise noise(23);
  Svf band;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = time_of(i);
    const double tone = std::sin(2 * kPi * 188 * t) * std::exp(-t / 0.05) +
                        0.5 * std::sin(2 * kPi * 331 * t) * std::exp(-t / 0.035);
    const double rattle = band.step(noise.next(), 3200, 0.6, kRate).band * std::exp(-t / 0.11);
    s[i] = static_cast<float>(0.7 * tone + 1.1 * rattle);
  }
  return one_shot("snare", s);
}

// Four quick noise bursts and a short tail, like hands clapping together.
XmInstrumentData make_clap() {
  // Before 31 ms the envelope is the largest of the bursts that have started, each decaying with a
  // 3.5 ms time constant. From 31 ms a single tail takes over, starting at full level.
  Signal s = silence(0.42);
  Noise noise(37);
  Svf band;
  static const double kBursts[4] = {0.0, 0.0095, 0.0195, 0.031};
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = time_of(i);
    double env = 0;
    for (double b : kBursts)
      if (t >= b && t < 0.031) env = std::max(env, std::exp(-(t - b) / 0.0035));
    if (t >= 0.031) env = std::exp(-(t - 0.031) / 0.12);
    s[i] = static_cast<float>(band.step(noise.next(), 1250, 1.4, kRate).band * env);
  }
  return one_shot("clap", s);
}

// Closed hat: 0.14 s, 28 ms decay, 7500 Hz high-pass; the open hat uses a longer 0.22 s decay, a
// lower cutoff and a different seed.
XmInstrumentData make_closed_hat() { return one_shot("closed hat", cymbal(0.14, 0.028, 41, 7500)); }
XmInstrumentData make_open_hat() { return one_shot("open hat", cymbal(0.6, 0.22, 43, 6500)); }

XmInstrumentData make_shaker() {
  Signal s = silence(0.16);
  Noise noise(47);
  Svf band;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = time_of(i);
    // The envelope ramps linearly over 12 ms while the decay already runs, so it peaks at about
    // exp(-0.267) ≈ 0.77 at 12 ms.
    const double env = std::min(1.0, t / 0.012) * std::exp(-t / 0.045);
    s[i] = static_cast<float>(band.step(noise.next(), 6500, 0.9, kRate).band * env);
  }
  return one_shot("shaker", s);
}

XmInstrumentData make_crash() {
  // A long cymbal with a lower cutoff, plus an unfiltered noise burst from a second seed that
  // fades within about 50 ms to sharpen the attack.
  Signal s = cymbal(2.4, 0.9, 53, 3800);
  Noise noise(59);
  for (size_t i = 0; i < s.size(); ++i)
    s[i] += 0.15f * noise.next() * static_cast<float>(std::exp(-time_of(i) / 0.05));
  return one_shot("crash", s);
}

XmInstrumentData make_tom() {
  Signal s = silence(0.5);
  Noise noise(61);
  OnePole soft;
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = time_of(i);
    // Pitch starts at 142 Hz and falls toward 92 Hz with a 50 ms time constant, accumulated as in
    // the kick.
    phase += (92.0 + 50.0 * std::exp(-t / 0.05)) / kRate;
    const double body = std::sin(2 * kPi * phase) * std::exp(-t / 0.22);
    s[i] = static_cast<float>(body + 0.2 * soft.lowpass(noise.next(), 2000, kRate) * std::exp(-t / 0.02));
  }
  return one_shot("tom", s);
}

}  // namespace soundtrack
