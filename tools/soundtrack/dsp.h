// Small deterministic signal helpers for synthesising instrument samples: a seeded
// noise source, simple filters, band-limited wave tables and the conversion of a
// float signal into a tuned 16-bit XM sample. No clock, no global state.
#pragma once

#include <cstdint>
#include <vector>

#include "xm_module.h"

namespace soundtrack {

using Signal = std::vector<float>;

constexpr double kPi = 3.14159265358979323846;

// xorshift32: the same sequence on every build and platform.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 1u) {}
  float next();  // uniform in [-1, 1)

 private:
  uint32_t state_;
};

// Topology-preserving state-variable filter; cutoff may change per sample.
class Svf {
 public:
  struct Out {
    float low, band, high;
  };
  Out step(float x, double cutoff_hz, double q, double rate);

 private:
  double ic1_ = 0, ic2_ = 0;
};

class OnePole {
 public:
  float lowpass(float x, double cutoff_hz, double rate);

 private:
  double y_ = 0;
};

// One cycle of a band-limited sawtooth or square with `harmonics` partials, sampled
// at `size` points; read with wave_at().
Signal saw_table(int size, int harmonics);
Signal square_table(int size, int harmonics);
float wave_at(const Signal& table, double phase);  // phase in cycles, any value

// Pitch of MIDI note m in Hz (A4 = 69 = 440 Hz).
double midi_hz(double m);

// Turns a float signal into a sample: scaled so that its peak is `peak` of full
// scale, free of DC (a looping sample loses its mean, a one-shot its
// slow drift), and tuned so that MIDI note `base_midi` plays it back at
// `rate` frames per second. A loop, if any, is given in frames.
XmSampleData make_sample(const Signal& s, double rate, int base_midi, float peak = 0.95f,
                         uint32_t loop_start = 0, uint32_t loop_length = 0);

// Sets relative note and finetune so that `base_midi` plays at `rate` Hz.
void tune_sample(XmSampleData& sample, double rate, int base_midi);

// Short fades at both ends so that one-shot samples start and stop without a click.
void fade_edges(Signal& s, int in_frames, int out_frames);

}  // namespace soundtrack
