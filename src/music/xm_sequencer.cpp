// The tick loop: order table and rows, and the per-channel work of each tick.
#include <algorithm>  // std::max

#include "music/xm_effects.h"
#include "music/xm_player.h"

namespace {

struct Resolved {
  const XmInstrument* instrument;
  XmSample* sample;
};

// The instrument and sample the channel plays: the empty ones for an instrument number
// beyond the song's instruments or a map entry beyond the instrument's samples.
Resolved resolve(const XmSong& song, const XmChannel& ch) {
  if (ch.instrument >= song.instrument_count) return {xm_empty_instrument(), xm_empty_sample()};
  const XmInstrument& ins = song.instruments[ch.instrument];
  uint8_t slot = ins.note_sample[ch.note % kXmNoteCount];
  XmSample* sample = slot < kXmMaxSamplesPerInstrument ? ins.samples[slot] : nullptr;
  return {&ins, sample ? sample : xm_empty_sample()};
}

// Notes above 96 other than key off have no sample map entry and no period: they are
// read as no note at all.
int checked_note(uint8_t note) { return note > kXmNoteCount && note != kXmKeyOff ? 0 : note; }

bool is_note(int note) { return note != 0 && note != kXmKeyOff; }

// A row slides to its note instead of playing it when its effect or its volume column
// is a tone portamento.
bool is_portamento_row(const XmNote& cell) {
  return cell.effect == kXmTonePortamento || cell.effect == kXmTonePortamentoVolumeSlide ||
         cell.volume >= 0xF0;
}

// A row that goes on with the tremolo keeps the deviation the last tick left, so the
// volume does not jump back for the row's first tick; an instrument or a set volume in
// the cell starts from the new volume instead.
bool continues_tremolo(const XmChannel& ch, const XmNote& cell) {
  bool sets_volume = cell.instrument != 0 || (cell.volume >= 0x10 && cell.volume <= 0x50);
  return ch.previous_effect == kXmTremolo && cell.effect == kXmTremolo && !sets_volume;
}

void step_envelopes(XmChannel& ch, const XmInstrument& ins, bool cut_without_envelope) {
  if (ins.volume_envelope.type & kXmEnvelopeOn) {
    if (!ch.volume_envelope.finished)
      xm_envelope_step(&ch, &ch.volume_envelope, ins.volume_envelope, kXmUpdateVolume);
  } else if (cut_without_envelope && ch.key_released) {
    ch.volume_envelope.output = 0;
  }
  if ((ins.panning_envelope.type & kXmEnvelopeOn) && !ch.panning_envelope.finished)
    xm_envelope_step(&ch, &ch.panning_envelope, ins.panning_envelope, kXmUpdatePanning);
}

void fade_out(XmChannel& ch, const XmInstrument& ins) {
  if (!ch.key_released) return;
  ch.fadeout_volume = std::max(0, ch.fadeout_volume - ins.fadeout);
  ch.update |= kXmUpdateVolume;
}

// A new note: its period, and the trigger unless a tone portamento slides to it.
void take_note(XmPlayer& p, XmChannel& ch, int note, const XmSample& sample, bool portamento) {
  ch.real_note = static_cast<uint8_t>(note + sample.relative_note - 1);
  ch.note_period = xm_note_period(*p.song, ch.real_note, sample.finetune);
  if (!portamento) ch.period = ch.note_period;
  ch.update |= kXmUpdateTrigger;
}

// A note delay the row reaches (ED1 up to the speed less one) holds its cell back until
// the delay's tick; the channel plays on as on any row until then. ED0 and a delay past
// the row keep their own rule: the cell never plays (see xm_effects_extended.cpp).
uint8_t delay_tick(const XmPlayState& s, const XmNote& cell) {
  int lo = cell.parameter & 0x0F;
  bool delay = cell.effect == kXmExtended && (cell.parameter >> 4) == 0xD;
  return delay && lo != 0 && lo < s.speed ? static_cast<uint8_t>(lo) : 0;
}

// The cell's note, instrument and volume column take effect: on tick 0 of the row, or
// on the tick a note delay names. A delayed cell always starts a note, from its note's
// period and the sample's volume, even without a note or an instrument in the cell (it
// then plays the channel's last note again, a key off included).
void take_cell(XmPlayer& p, XmChannel& ch, const XmNote& cell, bool delayed) {
  int note = checked_note(cell.note);
  bool portamento = is_portamento_row(cell);
  if (cell.instrument != 0 && !portamento) ch.instrument = static_cast<uint8_t>(cell.instrument - 1);
  if (is_note(note) && !portamento) ch.note = static_cast<uint8_t>(note - 1);
  Resolved r = resolve(*p.song, ch);
  if (is_note(note)) take_note(p, ch, note, *r.sample, portamento);
  if (cell.instrument != 0 || delayed) xm_instrument_reset(&ch, r.sample);
  if (delayed) {
    ch.period = ch.note_period;
    ch.update |= kXmUpdateFrequency;
  }
  if (cell.volume != 0) xm_volume_column(&ch, cell.volume);
  if (delayed) ch.update |= kXmUpdateTrigger;
  if (note == kXmKeyOff && !delayed) ch.key_released = 1;
}

void process_row_channel(XmPlayer& p, int index, const XmNote& cell) {
  XmChannel& ch = p.channels[index];
  const int32_t saved_volume = ch.volume, saved_period = ch.period, saved_panning = ch.panning;
  // The last tremolo deviation stays when the tremolo ends.
  if (ch.previous_effect == kXmTremolo && cell.effect != kXmTremolo) ch.volume += ch.volume_offset;
  if (!continues_tremolo(ch, cell)) ch.volume_offset = 0;
  ch.previous_effect = cell.effect;
  ch.update = kXmUpdateFrequency | kXmUpdateVolume;
  ch.period_offset = 0;
  ch.held_until = delay_tick(p.state, cell);
  if (ch.held_until == 0) take_cell(p, ch, cell, false);
  if (cell.effect == kXmKeyOffEffect) ch.key_released = 1;
  Resolved r = resolve(*p.song, ch);
  XmCellContext c{&p,           &ch,          &cell,        checked_note(cell.note), r.instrument, r.sample,
                  saved_volume, saved_period, saved_panning};
  step_envelopes(ch, *r.instrument, true);
  fade_out(ch, *r.instrument);
  xm_effect_row(c);
  xm_auto_vibrato(&ch, *r.instrument);
  xm_apply_channel(&p, &ch, r.sample);
}

void process_tick_channel(XmPlayer& p, int index, const XmNote& cell) {
  XmChannel& ch = p.channels[index];
  ch.volume_offset = 0;
  ch.period_offset = 0;
  ch.update = 0;
  const int32_t tick = p.state.tick;
  const bool starts = ch.held_until == tick;
  if (starts) take_cell(p, ch, cell, true);
  Resolved r = resolve(*p.song, ch);
  XmCellContext c{&p,        &ch,       &cell,     checked_note(cell.note), r.instrument, r.sample,
                  ch.volume, ch.period, ch.panning};
  step_envelopes(ch, *r.instrument, starts);
  fade_out(ch, *r.instrument);
  // A held-back volume column acts from its cell's tick on, that tick being its first.
  if (tick > ch.held_until) xm_volume_column_tick(&ch, cell.volume);
  xm_effect_tick(c);
  xm_auto_vibrato(&ch, *r.instrument);
  xm_apply_channel(&p, &ch, r.sample);
}

int current_rows(const XmPlayer& p) { return p.song->patterns[p.song->orders[p.state.order]].rows; }

// Where the row after this one comes from when no effect said otherwise: the next row,
// or row 0 of the next order entry (the restart position after the last).
void advance_row(XmPlayer& p) {
  XmPlayState& s = p.state;
  s.next_row = s.row + 1;
  if (s.next_row < current_rows(p)) return;
  s.next_order = s.order + 1 < p.song->song_length ? s.order + 1 : p.song->restart_position;
  s.next_row = 0;
}

}  // namespace

void xm_process_row(XmPlayer* p) {
  p->state.next_row = p->state.next_order = -1;
  p->state.jumped = false;
  for (int c = 0; c < p->song->channels; ++c)
    process_row_channel(*p, c, xm_cell(*p->song, p->state.order, p->state.row, c));
}

void xm_process_tick(XmPlayer* p) {
  for (int c = 0; c < p->song->channels; ++c)
    process_tick_channel(*p, c, xm_cell(*p->song, p->state.order, p->state.row, c));
}

// A row tick or a later tick, then the tick count moves on (see xm_player.h).
void xm_tick(XmPlayer* p) {
  XmPlayState& s = p->state;
  if (s.tick != 0) {
    xm_process_tick(p);
  } else {
    if (s.next_order >= 0) s.order = s.next_order;
    if (s.next_row >= 0) s.row = s.next_row;
    // A break or loop to a row the pattern does not have lands on its first row.
    if (s.row >= current_rows(*p)) s.row = 0;
    xm_process_row(p);
    if (s.next_row == -1) advance_row(*p);
  }
  s.tick += 1;
  if (s.tick >= s.speed + s.pattern_delay) {
    s.pattern_delay = 0;
    s.tick = 0;
  }
}

int32_t xm_samples_per_tick(int32_t bpm) {
  // The tick length comes from a single-precision tempo: 874 frames at 126 BPM, one
  // less than 110250 / 126 (likewise at 49, 63 and 98 BPM).
  float t = static_cast<float>(std::max(bpm, 1) * 2 / 5.0);
  return static_cast<int32_t>(kXmOutputRate * (1000.0 / t) / 1000.0);
}

void xm_set_bpm(XmPlayer* p, int32_t bpm) { p->state.samples_per_tick = xm_samples_per_tick(bpm); }

void xm_player_start(XmPlayer* p, XmSong* song) {
  *p = XmPlayer{};
  p->song = song;
  for (int i = 0; i < kXmVoices; ++i) p->voices[i].index = i;
  for (int i = 0; i < kXmMaxChannels; ++i) p->channels[i].voice = i;
  XmPlayState& s = p->state;
  s.global_volume = song->global_volume;
  s.speed = song->default_tempo;
  s.next_row = s.next_order = -1;
  xm_set_bpm(p, song->default_bpm);
}
