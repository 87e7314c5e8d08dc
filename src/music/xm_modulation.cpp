// Waveforms and the modulators: vibrato, tremolo, tremor, tone portamento and the
// instrument's automatic vibrato.
#include <cmath>  // std::sin, std::fabs

#include "music/xm_effect_helpers.h"
#include "music/xm_effects.h"

namespace {

// The tables these values come from were built with slightly inexact pi constants; the
// constants reproduce them (the vibrato sine peaks at 255, the automatic one at 63).
constexpr double kVibratoPi = 3.141592934743583;
constexpr double kAutoVibratoPi = 3.141592025756836;

void advance(int8_t& position, int speed) {
  int p = position + speed;
  if (p > 31) p -= 64;
  position = static_cast<int8_t>(p);
}

int vibrato_shape(uint8_t waveform) {
  static constexpr int kShapes[4] = {0, 1, 2, 2};  // sine, ramp, square, square
  return kShapes[waveform & 3];
}

int tremolo_shape(uint8_t waveform) {
  static constexpr int kShapes[4] = {0, 1, 2, 0};  // sine, ramp, square, sine
  return kShapes[(waveform >> 4) & 3];
}

// The two sines, each worked out once per position and kept: a tick asks for one per
// channel, and the library's sin was a tenth of the sequencer's time. Filled by the same
// expressions as before, so every value is the same to the bit.
int vibrato_sine(int p) { return static_cast<int>(std::fabs(std::sin(2 * kVibratoPi * p / 64)) * 256); }
int auto_vibrato_sine(int q) { return static_cast<int>(std::sin(2 * kAutoVibratoPi * q / 256) * 64); }

struct SineTables {
  int16_t vibrato[64];       // by position + 32 (positions -32..31)
  int8_t auto_vibrato[256];  // by position
  SineTables() {
    for (int p = -32; p < 32; ++p) vibrato[p + 32] = static_cast<int16_t>(vibrato_sine(p));
    for (int q = 0; q < 256; ++q) auto_vibrato[q] = static_cast<int8_t>(auto_vibrato_sine(q));
  }
};
const SineTables kSines;

int auto_vibrato_wave(int type, int q) {
  switch (type) {
    case 0: return q >= 0 && q < 256 ? kSines.auto_vibrato[q] : auto_vibrato_sine(q);
    case 1: return q < 128 ? 64 : -64;
    case 2: return (128 - ((q + 128) % 256)) >> 1;
    case 3: return (128 - ((384 - q) % 256)) >> 1;
    default: return 0;  // unknown types have no automatic vibrato
  }
}

}  // namespace

int32_t xm_waveform(int32_t p, int32_t shape) {
  if (shape == 0) return p >= -32 && p < 32 ? kSines.vibrato[p + 32] : vibrato_sine(p);
  if (shape == 1) {
    int b = ((p & 31) * 8) & 0xFF;
    return p < 0 ? 255 - b : b;
  }
  return 255;
}

void xm_vibrato(XmChannel* ch) {
  int w = xm_waveform(ch->vibrato_position, vibrato_shape(ch->waveform));
  int d = ((ch->vibrato_depth * w) >> 7) * 4;
  ch->period_offset = ch->vibrato_position >= 0 ? -d : d;
  ch->update |= kXmUpdateFrequency;
}

void xm_advance_vibrato(XmChannel* ch) { advance(ch->vibrato_position, ch->vibrato_speed); }

void xm_tremolo(XmChannel* ch) {
  int d = (xm_waveform(ch->tremolo_position, tremolo_shape(ch->waveform)) * ch->tremolo_depth) >> 6;
  if (ch->tremolo_position >= 0) {
    if (ch->volume + d > 64) d = 64 - ch->volume;
    ch->volume_offset = d;
  } else {
    if (static_cast<int16_t>(ch->volume - d) < 0) d = ch->volume;
    ch->volume_offset = -d;
  }
  advance(ch->tremolo_position, ch->tremolo_speed);
  ch->update |= kXmUpdateVolume;
}

void xm_tremor(XmChannel* ch) {
  if (ch->tremor_counter >= ch->tremor_on) ch->volume_offset = -ch->volume;
  ch->tremor_counter = static_cast<uint8_t>(ch->tremor_counter + 1);
  if (ch->tremor_counter >= ch->tremor_on + ch->tremor_off) ch->tremor_counter = 0;
  ch->update |= kXmUpdateVolume;
}

void xm_tone_portamento(XmChannel* ch) {
  int speed = ch->portamento_speed * 4;
  if (ch->period < ch->portamento_target) ch->period = std::min(ch->period + speed, ch->portamento_target);
  else if (ch->period > ch->portamento_target)
    ch->period = std::max(ch->period - speed, ch->portamento_target);
  ch->update |= kXmUpdateFrequency;
}

void xm_auto_vibrato(XmChannel* ch, const XmInstrument& ins) {
  int w = auto_vibrato_wave(ins.vibrato_type, ch->auto_vibrato_position) * ins.vibrato_depth;
  if (ins.vibrato_sweep != 0) w = w * ch->auto_vibrato_sweep / ins.vibrato_sweep;
  ch->period_offset += w >> 6;
  ch->auto_vibrato_sweep = std::min(ch->auto_vibrato_sweep + 1, static_cast<int32_t>(ins.vibrato_sweep));
  ch->auto_vibrato_position += ins.vibrato_rate;
  if (ch->auto_vibrato_position > 255) ch->auto_vibrato_position -= 256;
  ch->update |= kXmUpdateFrequency;
}
