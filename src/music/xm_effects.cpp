// The effect column: one small function per effect, and two switches that only
// dispatch (tick 0, later ticks). Extended effects (E) live in xm_effects_extended.cpp.
#include "music/xm_effect_helpers.h"
#include "music/xm_effects.h"

// Defined in xm_effects_extended.cpp; the two switches at the end of this file forward the E, L
// and R effects to them.
void xm_extended_row(XmCellContext& c);
void xm_extended_tick(XmCellContext& c);
void xm_envelope_position(XmCellContext& c);
void xm_multi_retrigger(XmCellContext& c);

namespace {

uint8_t param(const XmCellContext& c) { return c.cell->parameter; }

// A zero parameter keeps the last nonzero value, so A00 after A30 slides up by 3 again.
void remember(uint8_t& memory, uint8_t value) {
  if (value != 0) memory = value;
}

// Reads the remembered value, not the cell. The high nibble wins: with 0x35 only the slide up by 3
// runs, and the low nibble acts only when the high one is 0.
void volume_slide(XmChannel& ch) {
  uint8_t m = ch.memory.volume_slide;
  if (xm_hi(m) != 0) xm_slide_volume_up(ch, xm_hi(m));
  else if (xm_lo(m) != 0) xm_slide_volume_down(ch, xm_lo(m));
}

// --- tick 0 ---------------------------------------------------------------------------

void portamento_up_row(XmCellContext& c) { remember(c.ch->memory.portamento_up, param(c)); }
void portamento_down_row(XmCellContext& c) { remember(c.ch->memory.portamento_down, param(c)); }
void volume_slide_row(XmCellContext& c) { remember(c.ch->memory.volume_slide, param(c)); }
void key_off(XmCellContext& c) { c.ch->key_released = 1; }

void global_volume_slide_row(XmCellContext& c) { remember(c.player->state.global_volume_slide, param(c)); }

// Aims the slide at the row's note period and clears the trigger and frequency bits, so the note
// neither restarts nor jumps to its pitch. A zero parameter keeps the previous speed.
void tone_portamento_row(XmCellContext& c) {
  if (param(c) != 0) c.ch->portamento_speed = param(c);
  c.ch->portamento_target = c.ch->note_period;
  xm_clear_update(*c.ch, kXmUpdateTrigger | kXmUpdateFrequency);
}

// Each nibble is kept separately when zero: 0x40 changes the speed and keeps the depth. The offset
// is applied on tick 0 as well, from the current position.
void vibrato_row(XmCellContext& c) {
  if (xm_hi(param(c)) != 0) c.ch->vibrato_speed = static_cast<uint8_t>(xm_hi(param(c)));
  if (xm_lo(param(c)) != 0) c.ch->vibrato_depth = static_cast<uint8_t>(xm_lo(param(c)));
  xm_vibrato(c.ch);
}

// This effect takes no speed; its parameter is the volume slide, and the portamento runs at the
// speed last set.
void tone_portamento_volume_slide_row(XmCellContext& c) {
  c.ch->portamento_target = c.ch->note_period;
  remember(c.ch->memory.volume_slide, param(c));
  xm_clear_update(*c.ch, kXmUpdateTrigger | kXmUpdateFrequency);
}

void vibrato_volume_slide_row(XmCellContext& c) {
  remember(c.ch->memory.volume_slide, param(c));
  xm_vibrato(c.ch);
}

// Only stores speed and depth; the tremolo itself acts on the later ticks.
void tremolo_row(XmCellContext& c) {
  if (xm_hi(param(c)) != 0) c.ch->tremolo_speed = static_cast<uint8_t>(xm_hi(param(c)));
  if (xm_lo(param(c)) != 0) c.ch->tremolo_depth = static_cast<uint8_t>(xm_lo(param(c)));
}

void set_panning(XmCellContext& c) {
  c.ch->panning = param(c);
  c.ch->update |= kXmUpdatePanning;
}

// The offset moves the start of the note its row starts; a row without one (or a tone
// portamento row) leaves nothing pending for a later note. An offset at or past the
// sample's end leaves nothing to play: a note on that row is silent (the voice it
// replaces still fades out); without a note, the playing voice restarts from its first
// frame.
void sample_offset(XmCellContext& c) {
  if (param(c) != 0) c.ch->memory.sample_offset = param(c);
  // The parameter counts 256-frame units, so 0x10 starts at frame 4096. The bound below is the
  // loop end, the same end trigger() checks.
  int64_t offset = static_cast<int64_t>(c.ch->memory.sample_offset) * 256;
  const bool starts = (c.ch->update & kXmUpdateTrigger) != 0;
  if (offset < static_cast<int64_t>(c.sample->loop_start) + c.sample->loop_length) {
    if (starts) c.player->voices[c.ch->voice].start_offset = static_cast<int32_t>(offset);
  } else if (starts) {
    c.ch->update |= kXmUpdateSilent;
  } else {
    c.ch->update |= kXmUpdateRestart;
  }
}

// An order at or past the song length wraps to order 0. `jumped` stops a pattern break on the same
// row from overwriting next_order.
void position_jump(XmCellContext& c) {
  XmPlayState& s = c.player->state;
  s.next_order = param(c) < c.player->song->song_length ? param(c) : 0;
  s.next_row = 0;
  s.jumped = true;
}

void set_volume(XmCellContext& c) {
  c.ch->volume = param(c);
  c.ch->update |= kXmUpdateVolume;
}

void pattern_break(XmCellContext& c) {
  XmPlayState& s = c.player->state;
  // The parameter reads as two decimal digits, so 0x12 means row 12, not 18. A row above 63
  // becomes 0.
  int row = xm_hi(param(c)) * 10 + xm_lo(param(c));
  s.next_row = row > 63 ? 0 : row;
  // The order moves on by one, wrapping to 0 at the song length, unless a position jump on this
  // row already chose it.
  if (!s.jumped) s.next_order = s.order + 1 < c.player->song->song_length ? s.order + 1 : 0;
}

// Values below 32 set the ticks per row; 32 and above set the tempo through xm_set_bpm.
void set_speed(XmCellContext& c) {
  if (param(c) < 32) c.player->state.speed = param(c);
  else xm_set_bpm(c.player, param(c));
}

// Capped at 64. The channel's volume is marked because combined_volume multiplies in the global
// volume.
void set_global_volume(XmCellContext& c) {
  c.player->state.global_volume = std::min<int>(param(c), 64);
  c.ch->update |= kXmUpdateVolume;
}

// Unlike remember(), a zero parameter returns before marking the panning, so P00 changes nothing
// on tick 0.
void panning_slide_row(XmCellContext& c) {
  if (param(c) == 0) return;
  c.ch->memory.panning_slide = param(c);
  c.ch->update |= kXmUpdatePanning;
}

// R00 keeps both nibbles; any other value replaces both, so R80 sets the interval to 0, which
// turns the retrigger off.
void multi_retrigger_row(XmCellContext& c) {
  if (param(c) == 0) return;
  c.ch->memory.retrigger_volume = static_cast<uint8_t>(xm_hi(param(c)));
  c.ch->memory.retrigger_interval = static_cast<uint8_t>(xm_lo(param(c)));
}

// Each phase lasts its nibble plus one tick: T12 gives 2 ticks on and 3 off. T00 keeps the
// previous phases.
void tremor_row(XmCellContext& c) {
  if (param(c) != 0) {
    c.ch->tremor_on = static_cast<uint8_t>(xm_hi(param(c)) + 1);
    c.ch->tremor_off = static_cast<uint8_t>(xm_lo(param(c)) + 1);
  }
  xm_tremor(c.ch);
}

// X1y moves the period up and X2y down, once on tick 0, by y units (the E1 and E2 fine slides move
// 4 per step). A zero y reuses that direction's memory; other high nibbles do nothing.
void extra_fine_portamento(XmCellContext& c) {
  XmEffectMemory& m = c.ch->memory;
  int lo = xm_lo(param(c));
  if (xm_hi(param(c)) == 1) {
    remember(m.extra_fine_up, static_cast<uint8_t>(lo));
    xm_add_period(*c.ch, -m.extra_fine_up);
  } else if (xm_hi(param(c)) == 2) {
    remember(m.extra_fine_down, static_cast<uint8_t>(lo));
    xm_add_period(*c.ch, m.extra_fine_down);
  }
}

// --- later ticks ----------------------------------------------------------------------

void arpeggio(XmCellContext& c) {
  // Parameter 000 means no effect at all.
  if (param(c) == 0) return;
  int phase = c.player->state.tick % 3;
  // Ticks 1, 4, 7 add the high nibble and ticks 2, 5 the low one; the others play the base note.
  // 037 on tick 4 adds 3 semitones.
  int semitones = phase == 1 ? xm_hi(param(c)) : phase == 2 ? xm_lo(param(c)) : 0;
  XmChannel& ch = *c.ch;
  if (c.player->song->flags & kXmLinearFrequencies) {
    // 64 period units per semitone, so 3 semitones give an offset of 192, which frequency()
    // subtracts.
    ch.period_offset = semitones * 64;
  } else {
    // Raises the pitch under both tables.
    ch.period_offset = xm_amiga_period(ch.real_note + semitones, c.sample->finetune) -
                       xm_amiga_period(ch.real_note, c.sample->finetune);
  }
  ch.update |= kXmUpdateFrequency;
}

void portamento_up(XmCellContext& c) {
  // Moves the period by 4 per parameter step each tick, never below 56.
  c.ch->period = std::max(c.ch->period - c.ch->memory.portamento_up * 4, 56);
  c.ch->update |= kXmUpdateFrequency;
}

void portamento_down(XmCellContext& c) {
  // The period grows by 4 per step each tick, held at kXmPeriodLimit by xm_add_period.
  xm_add_period(*c.ch, c.ch->memory.portamento_down * 4);
  c.ch->update |= kXmUpdateFrequency;
}

// Applies the vibrato at its current position, then moves the position on for the next tick.
void vibrato_tick(XmCellContext& c) {
  xm_vibrato(c.ch);
  xm_advance_vibrato(c.ch);
}

void tone_portamento_volume_slide(XmCellContext& c) {
  xm_tone_portamento(c.ch);
  volume_slide(*c.ch);
}

void vibrato_volume_slide(XmCellContext& c) {
  vibrato_tick(c);
  volume_slide(*c.ch);
}

void volume_slide_tick(XmCellContext& c) { volume_slide(*c.ch); }
void tone_portamento_tick(XmCellContext& c) { xm_tone_portamento(c.ch); }
void tremolo_tick(XmCellContext& c) { xm_tremolo(c.ch); }
void tremor_tick(XmCellContext& c) { xm_tremor(c.ch); }

// Uses the memory that tick 0 stored in the play state. The high nibble wins, and the volume stays
// within 0..64.
void global_volume_slide(XmCellContext& c) {
  XmPlayState& s = c.player->state;
  uint8_t m = s.global_volume_slide;
  if (xm_hi(m) != 0) s.global_volume = std::min(s.global_volume + xm_hi(m), 64);
  else if (xm_lo(m) != 0) s.global_volume = std::max(s.global_volume - xm_lo(m), 0);
}

// The high nibble moves right up to 255 and the low nibble left down to 0. The panning is marked
// on every tick, even when the memory is zero.
void panning_slide(XmCellContext& c) {
  uint8_t m = c.ch->memory.panning_slide;
  if (xm_hi(m) != 0) c.ch->panning = std::min(c.ch->panning + xm_hi(m), 255);
  else if (xm_lo(m) != 0) c.ch->panning = std::max(c.ch->panning - xm_lo(m), 0);
  c.ch->update |= kXmUpdatePanning;
}

}  // namespace

// Runs the tick-0 part of the cell's effect while its row is processed. Effects missing from this
// switch act only on later ticks or not at all.
void xm_effect_row(XmCellContext& c) {
  switch (c.cell->effect) {
    case kXmPortamentoUp: portamento_up_row(c); break;
    case kXmPortamentoDown: portamento_down_row(c); break;
    case kXmTonePortamento: tone_portamento_row(c); break;
    case kXmVibrato: vibrato_row(c); break;
    case kXmTonePortamentoVolumeSlide: tone_portamento_volume_slide_row(c); break;
    case kXmVibratoVolumeSlide: vibrato_volume_slide_row(c); break;
    case kXmTremolo: tremolo_row(c); break;
    case kXmSetPanning: set_panning(c); break;
    case kXmSampleOffset: sample_offset(c); break;
    case kXmVolumeSlide: volume_slide_row(c); break;
    case kXmPositionJump: position_jump(c); break;
    case kXmSetVolume: set_volume(c); break;
    case kXmPatternBreak: pattern_break(c); break;
    case kXmExtended: xm_extended_row(c); break;
    case kXmSpeed: set_speed(c); break;
    case kXmGlobalVolume: set_global_volume(c); break;
    case kXmGlobalVolumeSlide: global_volume_slide_row(c); break;
    case kXmKeyOffEffect: key_off(c); break;
    case kXmEnvelopePosition: xm_envelope_position(c); break;
    case kXmPanningSlide: panning_slide_row(c); break;
    case kXmMultiRetrigger: multi_retrigger_row(c); break;
    case kXmTremor: tremor_row(c); break;
    case kXmExtraFinePortamento: extra_fine_portamento(c); break;
    default: break;  // arpeggio acts on later ticks; other numbers do nothing
  }
}

// Runs on every tick after tick 0. Effects that act only once per row (volume, panning, offset,
// jumps, speed) have no case here.
void xm_effect_tick(XmCellContext& c) {
  switch (c.cell->effect) {
    case kXmArpeggio: arpeggio(c); break;
    case kXmPortamentoUp: portamento_up(c); break;
    case kXmPortamentoDown: portamento_down(c); break;
    case kXmTonePortamento: tone_portamento_tick(c); break;
    case kXmVibrato: vibrato_tick(c); break;
    case kXmTonePortamentoVolumeSlide: tone_portamento_volume_slide(c); break;
    case kXmVibratoVolumeSlide: vibrato_volume_slide(c); break;
    case kXmTremolo: tremolo_tick(c); break;
    case kXmVolumeSlide: volume_slide_tick(c); break;
    case kXmExtended: xm_extended_tick(c); break;
    case kXmGlobalVolumeSlide: global_volume_slide(c); break;
    case kXmPanningSlide: panning_slide(c); break;
    case kXmMultiRetrigger: xm_multi_retrigger(c); break;
    case kXmTremor: tremor_tick(c); break;
    default: break;
  }
}
