// Extended effects (E), the envelope position (L) and the multi retrigger (R).
#include "music/xm_effect_helpers.h"
#include "music/xm_effects.h"

namespace {

// The bits a delayed note holds back: frequency, volume, panning and trigger. The silent and
// restart bits are left alone.
constexpr uint8_t kAllUpdates = kXmUpdateFrequency | kXmUpdateVolume | kXmUpdatePanning | kXmUpdateTrigger;

// The low nibble is the argument of an E effect; the high nibble chose the sub-effect.
int lo(const XmCellContext& c) { return xm_lo(c.cell->parameter); }

// Runs once per row on tick 0, 4 period units per step; E10 reuses the remembered step.
void fine_portamento_up(XmCellContext& c) {
  if (lo(c) != 0) c.ch->memory.fine_portamento_up = static_cast<uint8_t>(lo(c));
  xm_add_period(*c.ch, -c.ch->memory.fine_portamento_up * 4);
}

void fine_portamento_down(XmCellContext& c) {
  if (lo(c) != 0) c.ch->memory.fine_portamento_down = static_cast<uint8_t>(lo(c));
  xm_add_period(*c.ch, c.ch->memory.fine_portamento_down * 4);
}

// The finetune stays in the sample and applies from its next note on. The shared empty
// sample is never written.
void set_finetune(XmCellContext& c) {
  if (c.sample != xm_empty_sample()) c.sample->finetune = static_cast<int8_t>(lo(c));
}

void vibrato_waveform(XmCellContext& c) {
  // The low nibble holds the vibrato waveform and the high nibble the tremolo waveform.
  // xm_instrument_reset keeps each position running when its nibble is 4 or above.
  c.ch->waveform = static_cast<uint8_t>((c.ch->waveform & 0xF0) | lo(c));
}

void tremolo_waveform(XmCellContext& c) {
  c.ch->waveform = static_cast<uint8_t>((c.ch->waveform & 0x0F) | lo(c) << 4);
}

void coarse_panning(XmCellContext& c) {
  // E8x gives x times 16, so E8F gives 240, the furthest right this effect reaches.
  c.ch->panning = lo(c) * 16;
  c.ch->update |= kXmUpdatePanning;
}

// Counted in ticks: EE2 at speed 6 holds the pattern for 12 ticks.
void pattern_delay(XmCellContext& c) { c.player->state.pattern_delay = lo(c) * c.player->state.speed; }

// E60 marks the current row. E6x sets the counter to x on its first pass and decrements it on each
// later pass, jumping back while it stays nonzero. E62 jumps on counts 2 and 1, then goes on at 0,
// so the section plays three times.
void pattern_loop(XmCellContext& c) {
  XmChannel& ch = *c.ch;
  XmPlayState& s = c.player->state;
  if (lo(c) == 0) {
    ch.loop_row = s.row;
    return;
  }
  ch.loop_counter = ch.loop_counter == 0 ? lo(c) : ch.loop_counter - 1;
  if (ch.loop_counter != 0) s.next_row = ch.loop_row;
}

void fine_volume_up(XmCellContext& c) {
  // Up and down share one memory: EA0 after EB3 slides up by 3.
  if (lo(c) != 0) c.ch->memory.fine_volume_slide = static_cast<uint8_t>(lo(c));
  xm_slide_volume_up(*c.ch, c.ch->memory.fine_volume_slide);
}

void fine_volume_down(XmCellContext& c) {
  if (lo(c) != 0) c.ch->memory.fine_volume_slide = static_cast<uint8_t>(lo(c));
  xm_slide_volume_down(*c.ch, c.ch->memory.fine_volume_slide);
}

// A delay the row reaches holds the cell back in the sequencer (XmChannel::held_until).
// ED0 and a delay past the row: the row's changes are undone, and the channel stays
// still for the row.
void note_delay_row(XmCellContext& c) {
  if (c.ch->held_until != 0) return;
  // Restores what the row changed and clears the update bits, so nothing of the row reaches the
  // voice before the delay tick.
  c.ch->volume = c.saved_volume;
  c.ch->period = c.saved_period;
  c.ch->panning = c.saved_panning;
  xm_clear_update(*c.ch, kAllUpdates);
}

void note_delay_tick(XmCellContext& c) {
  XmChannel& ch = *c.ch;
  if (ch.held_until != 0) return;
  // Before the delay tick the channel stays still; on it, the note starts as its row would have
  // started it.
  if (c.player->state.tick != lo(c)) {
    xm_clear_update(ch, kAllUpdates);
    return;
  }
  xm_instrument_reset(&ch, c.sample);
  ch.period = ch.note_period;
  ch.update |= kXmUpdateFrequency;
  // Reapplies the cell's volume column, which the instrument reset just overwrote.
  if (c.cell->volume != 0) xm_volume_column(&ch, c.cell->volume);
  ch.update |= kXmUpdateTrigger;
}

void retrigger(XmCellContext& c) {
  // E9x retriggers on each tick divisible by x: E93 at speed 6 fires on tick 3. E90 never fires.
  int interval = lo(c);
  if (interval != 0 && c.player->state.tick % interval == 0)
    c.ch->update |= kXmUpdateTrigger | kXmUpdateVolume | kXmUpdateFrequency;
}

void note_cut(XmCellContext& c) {
  if (c.player->state.tick != lo(c)) return;
  c.ch->volume = 0;
  c.ch->update |= kXmUpdateVolume;
}

// Maps the R effect's high nibble to a volume change. With volume 48, change 6 gives 32 and change
// 14 gives 72, which xm_multi_retrigger clamps to 64.
int retrigger_volume(int volume, int change) {
  switch (change) {
    case 1: return volume - 1;
    case 2: return volume - 2;
    case 3: return volume - 4;
    case 4: return volume - 8;
    case 5: return volume - 16;
    case 6: return volume * 2 / 3;
    case 7: return volume >> 1;
    case 9: return volume + 1;
    case 10: return volume + 2;
    case 11: return volume + 4;
    case 12: return volume + 8;
    case 13: return volume + 16;
    case 14: return volume * 3 / 2;
    case 15: return volume * 2;
    default: return volume;  // 0 and 8: no change
  }
}

}  // namespace

void xm_extended_row(XmCellContext& c) {
  switch (xm_hi(c.cell->parameter)) {
    case 0x1: fine_portamento_up(c); break;
    case 0x2: fine_portamento_down(c); break;
    case 0x4: vibrato_waveform(c); break;
    case 0x5: set_finetune(c); break;
    case 0x6: pattern_loop(c); break;
    case 0x7: tremolo_waveform(c); break;
    case 0x8: coarse_panning(c); break;
    case 0xA: fine_volume_up(c); break;
    case 0xB: fine_volume_down(c); break;
    case 0xD: note_delay_row(c); break;
    case 0xE: pattern_delay(c); break;
    default: break;  // E0, E3 (glissando), E9, EC and EF do nothing on tick 0
  }
}

void xm_extended_tick(XmCellContext& c) {
  switch (xm_hi(c.cell->parameter)) {
    case 0x9: retrigger(c); break;
    case 0xC: note_cut(c); break;
    case 0xD: note_delay_tick(c); break;
    default: break;
  }
}

void xm_envelope_position(XmCellContext& c) {
  const XmEnvelope& env = c.instrument->volume_envelope;
  if (!(env.type & kXmEnvelopeOn)) return;
  XmEnvelopeState& st = c.ch->volume_envelope;
  int x = c.cell->parameter;
  int n = env.count;
  int i = 0;
  while (i < n - 1 && x > env.points[i + 1].x) ++i;
  // A position past the second-to-last point gives the last point's value and ends the envelope.
  if (i >= n - 1) {
    st.output = env.points[n - 1].y;
    st.finished = 1;
    return;
  }
  const XmEnvelopePoint& a = env.points[i];
  const XmEnvelopePoint& b = env.points[i + 1];
  int dx = b.x - a.x;
  st.finished = 0;
  st.tick = x;
  st.step = dx != 0 ? (b.y - a.y) * 65536 / dx : 0;
  // A position before the first point would extrapolate; the value stays in 0..64.
  int64_t value = static_cast<int64_t>(st.step) * (x - a.x) + a.y * 65536;
  st.value = static_cast<int32_t>(std::clamp<int64_t>(value, 0, 64 << 16));
  st.output = st.value >> 16;
  // The next point is b, so xm_envelope_step reaches it at b's tick and starts the following
  // segment there.
  st.point = i + 1;
}

void xm_multi_retrigger(XmCellContext& c) {
  XmChannel& ch = *c.ch;
  int interval = ch.memory.retrigger_interval;
  // Uses the interval and volume change stored on tick 0 by the R effect, so the retrigger repeats
  // every interval ticks.
  if (interval == 0 || c.player->state.tick % interval != 0) return;
  ch.volume = std::clamp(retrigger_volume(ch.volume, ch.memory.retrigger_volume), 0, 64);
  ch.update |= kXmUpdateVolume | kXmUpdateTrigger;
}
