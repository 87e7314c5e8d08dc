// Per-channel machinery: instrument reset, envelopes, periods, and handing the channel's
// state to its voice.
#include <algorithm>  // std::clamp
#include <cmath>      // exp2f, std::abs
#include <cstdint>    // INT64_MIN

#include "music/xm_player.h"

namespace {

constexpr int32_t kEnvelopeMax = 64 << 16;

void reset_envelope(XmEnvelopeState& env, int32_t output) {
  env.output = output;
  env.point = 0;
  env.tick = 0;
  env.step = 0;
  env.finished = 0;
}

// The hand-over: the channel's sounding voice keeps playing on its own, silenced so the
// mixer fades it out, while the channel goes on with a copy on its other voice.
XmVoice& hand_over(XmPlayer& p, XmChannel& ch) {
  XmVoice& old = p.voices[ch.voice];
  if (old.sample == nullptr) return old;
  int other = old.index < kXmMaxChannels ? old.index + kXmMaxChannels : old.index - kXmMaxChannels;
  XmVoice& next = p.voices[other];
  next = old;
  next.index = other;
  old.volume = 0;
  old.left_target = old.right_target = 0;
  ch.voice = other;
  return next;
}

void trigger(XmPlayer& p, XmChannel& ch, const XmSample* sample) {
  XmVoice& v = hand_over(p, ch);
  // A note started past its sample's end has nothing to play.
  v.sample = (ch.update & kXmUpdateSilent) ? nullptr : sample;
  if (v.sample == nullptr) {
    v.start_offset = 0;
    return;
  }
  // Unsigned: a start offset at or past the loop end starts from the beginning.
  if (static_cast<uint32_t>(v.start_offset) >= sample->loop_start + sample->loop_length) v.start_offset = 0;
  v.position = v.start_offset;
  v.fraction = 0;
  v.direction = kXmForward;
  v.start_offset = 0;
  v.left_gain = v.right_gain = 0;
  v.ramp_frames = 0;
}

// E x (V + Vo) x F x G x 255 / 2^35, each product rounded to single precision.
int32_t combined_volume(const XmChannel& ch, int32_t global_volume) {
  float a = static_cast<float>(ch.volume_envelope.output * (ch.volume + ch.volume_offset));
  float b = static_cast<float>(static_cast<double>(a) * ch.fadeout_volume);
  float c = static_cast<float>(static_cast<double>(b) * global_volume);
  float d = static_cast<float>(static_cast<double>(c) * 7.4214767664670944e-09);
  // Out-of-range input (C above 64) can exceed 127; keep the result an integer in range.
  return static_cast<int32_t>(std::clamp(d, -1.0e6f, 1.0e6f));
}

// Panning runs from 0 (left) to 255 (right), as modules are written: the left
// (first) channel of a frame gets (255 - panning) / 255 of the volume.
void set_volume(XmVoice& v, int32_t volume) {
  v.volume = volume;
  v.left_target = volume * (255 - v.panning) / 255;
  v.right_target = volume * v.panning / 255;
}

void set_panning(XmVoice& v, const XmChannel& ch) {
  int32_t range = (128 - std::abs(ch.panning - 128)) / 32;
  int32_t p = std::clamp((ch.panning_envelope.output - 32) * range + ch.panning, 0, 255);
  v.panning = p;
  v.left_target = (255 - p) * v.volume / 255;
  v.right_target = v.volume * p / 255;
}

// 8363 x 2^((4608 - p) / 768) Hz for the linear table's period p (the period less its
// offset), as a double. Every channel asks for it on every tick (the automatic vibrato
// alone moves the offset each tick), mostly for the few periods a note and its vibrato
// go through, so the answers are kept by period: a direct-mapped cache per thread,
// exact since the answer depends on p alone.
double linear_frequency(int64_t p) {
  struct Known {
    int64_t period = INT64_MIN;
    double frequency = 0.0;
  };
  thread_local Known known[1024];
  Known& k = known[static_cast<uint64_t>(p) & 1023];
  if (k.period != p) {
    const float e = static_cast<float>((4608.0 - static_cast<double>(p)) / 768.0);
    k = {p, 8363.0 * static_cast<double>(exp2f(e))};
  }
  return k.frequency;
}

// The period offset raises the pitch with the linear table and lowers it with the Amiga
// table; the effects compute their offsets with this in mind.
int32_t frequency(const XmSong& song, int32_t period, int32_t offset) {
  double f;
  if (song.flags & kXmLinearFrequencies) {
    f = linear_frequency(int64_t{period} - offset);
  } else {
    int64_t sum = static_cast<int64_t>(period) + offset;
    f = sum > 0 ? static_cast<double>(14317056 / sum) : 0.0;
  }
  // Periods far beyond the audible range (endless slides) stay representable.
  return static_cast<int32_t>(std::clamp(f, 100.0, 2147483647.0));
}

void set_frequency(XmVoice& v, int32_t f) {
  v.increment = f / kXmOutputRate;
  v.increment_fraction =
      static_cast<uint32_t>((static_cast<uint64_t>(f % kXmOutputRate) << 32) / kXmOutputRate);
}

// Amiga period of note k without finetune.
int32_t amiga_base(int32_t k) {
  float e = static_cast<float>((132 - k) / 12.0);
  return static_cast<int32_t>(13.375 * static_cast<double>(exp2f(e)));
}

}  // namespace

void xm_instrument_reset(XmChannel* ch, const XmSample* sample) {
  ch->volume = sample->volume;
  ch->panning = sample->panning;
  reset_envelope(ch->volume_envelope, 64);
  reset_envelope(ch->panning_envelope, 32);
  ch->key_released = 0;
  ch->fadeout_volume = 65536;
  ch->auto_vibrato_position = 0;
  ch->auto_vibrato_sweep = 0;
  // Waveform values 4 and above keep the position running across notes.
  if ((ch->waveform & 0x0F) < 4) ch->vibrato_position = 0;
  if ((ch->waveform >> 4) < 4) ch->tremolo_position = 0;
  ch->tremor_counter = 0;
  ch->update |= kXmUpdateVolume | kXmUpdatePanning;
}

void xm_envelope_step(XmChannel* ch, XmEnvelopeState* env, const XmEnvelope& shape, uint8_t update_bit) {
  int n = shape.count;
  if (env->point < n) {
    if (env->tick == shape.points[env->point].x) {
      if ((shape.type & kXmEnvelopeLoop) && env->point == shape.loop_end) {
        env->point = shape.loop_start;
        env->tick = shape.points[env->point].x;
      }
      const XmEnvelopePoint& a = shape.points[env->point];
      bool at_sustain = (shape.type & kXmEnvelopeSustain) && env->point == shape.sustain && !ch->key_released;
      if (env->point == n - 1 || at_sustain) {
        // The last point ends the envelope; the sustain point holds it (tick stays).
        env->output = a.y;
        if (env->point == n - 1) env->finished = 1;
        ch->update |= update_bit;
        return;
      }
      const XmEnvelopePoint& b = shape.points[env->point + 1];
      int32_t dx = b.x - a.x;
      env->step = dx != 0 ? (b.y - a.y) * 65536 / dx : 0;
      env->value = a.y * 65536;
      env->point += 1;
    } else {
      // Points out of tick order would slide forever; the value stays in 0..64.
      env->value = std::clamp(env->value + env->step, 0, kEnvelopeMax);
    }
  }
  env->output = env->value >> 16;
  env->tick += 1;
  ch->update |= update_bit;
}

int32_t xm_amiga_period(int32_t n, int32_t f) {
  int32_t p = amiga_base(n);
  if (f >= 0 || n == 0) return p + (amiga_base(n + 1) - p) * f / 128;
  return p - (p - amiga_base(n - 1)) * -f / 128;
}

int32_t xm_note_period(const XmSong& song, int32_t real_note, int32_t finetune) {
  if (song.flags & kXmLinearFrequencies) return 7680 - real_note * 64 - finetune / 2;
  return xm_amiga_period(real_note, finetune);
}

void xm_apply_channel(XmPlayer* p, XmChannel* ch, const XmSample* sample) {
  if (ch->period + ch->period_offset == 0) ch->update &= static_cast<uint8_t>(~kXmUpdateFrequency);
  if (ch->update & kXmUpdateTrigger) trigger(*p, *ch, sample);
  XmVoice& v = p->voices[ch->voice];
  if (ch->update & kXmUpdateVolume) set_volume(v, combined_volume(*ch, p->state.global_volume));
  if (ch->update & kXmUpdatePanning) set_panning(v, *ch);
  if (ch->update & kXmUpdateFrequency) set_frequency(v, frequency(*p->song, ch->period, ch->period_offset));
  if (ch->update & kXmUpdateRestart) {
    v.position = 0;
    v.fraction = 0;
    v.start_offset = 0;
  }
}
