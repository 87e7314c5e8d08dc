// Pitched instruments, synthesised at 44000 Hz so that their base notes have whole
// periods (A1 = 800 frames, A3 = 200, A4 = 100) and loops close without a seam.
#include <algorithm>
#include <cmath>
#include <functional>

#include "dsp.h"
#include "instruments.h"

namespace soundtrack {
namespace {

constexpr double kRate = 44000.0;

// Renders one loop of a periodic source through a filter chain: the chain runs over
// two loops and the second is kept, so the filter state is the same at both ends.
Signal steady_loop(size_t frames, const std::function<float(size_t)>& source,
                   const std::function<float(float)>& chain) {
  Signal out(frames);
  for (size_t i = 0; i < 2 * frames; ++i) {
    const float y = chain(source(i % frames));
    if (i >= frames) out[i - frames] = y;
  }
  return out;
}

XmInstrumentData tonal(const char* name, const Signal& s, int base_midi, bool loop_all) {
  XmInstrumentData ins;
  ins.name = name;
  ins.has_sample = true;
  ins.sample = make_sample(s, kRate, base_midi, 0.95f, 0, loop_all ? static_cast<uint32_t>(s.size()) : 0);
  return ins;
}

// Rises over `attack_ticks` (none: starts at full level), settles to `sustain_level`
// and holds there until key off; the fadeout then ends the note.
XmEnvelope attack_sustain(uint16_t attack_ticks, uint16_t sustain_level) {
  XmEnvelope e;
  if (attack_ticks == 0) {
    e.points = {{0, 64}, {20, sustain_level}};
    e.sustain = 1;
  } else {
    e.points = {{0, 0}, {attack_ticks, 64}, {uint16_t(attack_ticks + 20), sustain_level}};
    e.sustain = 2;
  }
  return e;
}

uint16_t fadeout_for(int release_ticks) {
  return static_cast<uint16_t>(std::min(4095, 32768 / release_ticks));
}

}  // namespace

XmInstrumentData make_sub_bass() {
  const size_t period = 800;  // 55 Hz
  Signal s(period);
  for (size_t i = 0; i < period; ++i) {
    const double p = 2 * kPi * static_cast<double>(i) / period;
    s[i] = static_cast<float>(std::sin(p) + 0.18 * std::sin(2 * p) + 0.06 * std::sin(3 * p));
  }
  XmInstrumentData ins = tonal("sub bass", s, 33, true);
  ins.volume_envelope = attack_sustain(0, 60);
  ins.fadeout = fadeout_for(8);
  return ins;
}

// A filtered saw whose brightness falls quickly: a round, plucked bass.
XmInstrumentData make_pluck_bass() {
  const Signal saw = saw_table(2048, 60);
  Signal s(static_cast<size_t>(0.55 * kRate));
  Svf filter;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const float x = wave_at(saw, 55.0 * t) + 0.5f * static_cast<float>(std::sin(2 * kPi * 55.0 * t));
    const double cutoff = 180 + 2600 * std::exp(-t / 0.07);
    s[i] = filter.step(x, cutoff, 1.3, kRate).low * static_cast<float>(std::exp(-t / 0.5));
  }
  fade_edges(s, 0, 400);
  XmInstrumentData ins = tonal("pluck bass", s, 33, false);
  ins.volume_envelope = attack_sustain(0, 64);
  ins.fadeout = fadeout_for(6);
  return ins;
}

// Seven saws spread over ±1.5 Hz around 220 Hz. With a two-second loop every one of
// them completes whole cycles, so the chorus beats on seamlessly.
XmInstrumentData make_pad() {
  const Signal saw = saw_table(2048, 28);
  const size_t frames = static_cast<size_t>(2 * kRate);
  static const double kDetune[7] = {-1.5, -1.0, -0.5, 0.0, 0.5, 1.0, 1.5};
  auto source = [&](size_t i) {
    const double t = static_cast<double>(i) / kRate;
    double v = 0;
    for (double d : kDetune) v += wave_at(saw, (220.0 + d) * t + d * 0.37);
    return static_cast<float>(v / 7.0 + 0.3 * std::sin(2 * kPi * 110.0 * t));
  };
  OnePole lp1, lp2;
  auto chain = [&](float x) { return lp2.lowpass(lp1.lowpass(x, 2600, kRate), 4200, kRate); };
  XmInstrumentData ins = tonal("pad", steady_loop(frames, source, chain), 57, true);
  ins.volume_envelope = attack_sustain(32, 52);
  ins.fadeout = fadeout_for(90);
  // A slow sway across the stereo field, four seconds each way.
  ins.panning_envelope.points = {{0, 32}, {100, 42}, {300, 22}, {400, 32}};
  ins.panning_envelope.loop_start = 0;
  ins.panning_envelope.loop_end = 3;
  return ins;
}

// Partials that die away faster the higher they are: a soft plucked string.
XmInstrumentData make_arp() {
  Signal s(static_cast<size_t>(0.9 * kRate));
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double v = 0;
    for (int h = 1; h <= 24; ++h) v += std::sin(2 * kPi * 440.0 * h * t) / h * std::exp(-t * (3.0 + 2.2 * h));
    s[i] = static_cast<float>(v);
  }
  fade_edges(s, 0, 600);
  XmInstrumentData ins = tonal("pluck", s, 69, false);
  ins.volume_envelope = attack_sustain(0, 64);
  ins.fadeout = fadeout_for(10);
  return ins;
}

// Two saws a hertz apart and a square an octave down, gently filtered; the
// instrument's delayed vibrato makes long notes sing.
XmInstrumentData make_lead() {
  const Signal saw = saw_table(1024, 24);
  const Signal square = square_table(1024, 21);
  auto source = [&](size_t i) {
    const double t = static_cast<double>(i) / kRate;
    return 0.5f * wave_at(saw, 440.0 * t) + 0.5f * wave_at(saw, 441.0 * t + 0.25) +
           0.35f * wave_at(square, 220.0 * t);
  };
  OnePole lp;
  Svf svf;
  auto chain = [&](float x) { return svf.step(lp.lowpass(x, 5200, kRate), 3400, 0.9, kRate).low; };
  XmInstrumentData ins = tonal("lead", steady_loop(static_cast<size_t>(kRate), source, chain), 69, true);
  ins.volume_envelope = attack_sustain(2, 50);
  ins.fadeout = fadeout_for(14);
  ins.vibrato_type = 0;
  ins.vibrato_sweep = 40;
  ins.vibrato_depth = 6;
  ins.vibrato_rate = 26;
  return ins;
}

// Two-operator FM with a falling index: bright strike, glassy decay.
XmInstrumentData make_bell() {
  Signal s(static_cast<size_t>(1.6 * kRate));
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double index = 2.4 * std::exp(-t / 0.25);
    const double tone = std::sin(2 * kPi * 440.0 * t + index * std::sin(2 * kPi * 440.0 * 3.5 * t));
    const double body = 0.4 * std::sin(2 * kPi * 880.0 * t) * std::exp(-t / 0.3);
    s[i] = static_cast<float>((tone * std::exp(-t / 0.7) + body));
  }
  fade_edges(s, 0, 800);
  XmInstrumentData ins = tonal("bell", s, 69, false);
  ins.volume_envelope = attack_sustain(0, 64);
  ins.fadeout = fadeout_for(30);
  return ins;
}

}  // namespace soundtrack
