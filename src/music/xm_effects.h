// The volume column, the effect column and the modulators they drive. The sequencer
// calls the tick-0 actions while processing a row and the later-tick actions on every
// other tick; results reach the voice through xm_apply_channel().
#pragma once
#include "music/xm_player.h"

// Effect numbers of the effect column (letters count on from 10 = A).
enum XmEffect : uint8_t {
  kXmArpeggio = 0x00,
  kXmPortamentoUp = 0x01,
  kXmPortamentoDown = 0x02,
  kXmTonePortamento = 0x03,
  kXmVibrato = 0x04,
  kXmTonePortamentoVolumeSlide = 0x05,
  kXmVibratoVolumeSlide = 0x06,
  kXmTremolo = 0x07,
  kXmSetPanning = 0x08,
  kXmSampleOffset = 0x09,
  kXmVolumeSlide = 0x0A,
  kXmPositionJump = 0x0B,
  kXmSetVolume = 0x0C,
  kXmPatternBreak = 0x0D,
  kXmExtended = 0x0E,
  kXmSpeed = 0x0F,
  kXmGlobalVolume = 0x10,
  kXmGlobalVolumeSlide = 0x11,
  kXmKeyOffEffect = 0x14,
  kXmEnvelopePosition = 0x15,
  kXmPanningSlide = 0x19,
  kXmMultiRetrigger = 0x1B,
  kXmTremor = 0x1D,
  kXmExtraFinePortamento = 0x21,
};

// What the effects of one cell work on during a tick.
struct XmCellContext {
  XmPlayer* player;
  XmChannel* ch;
  const XmNote* cell;
  int note;  // the cell's note after range checks: 0 none, 1..96, 255 key off
  const XmInstrument* instrument;
  XmSample* sample;
  // Volume, period and panning before the row touched them (for the note delay).
  int32_t saved_volume;
  int32_t saved_period;
  int32_t saved_panning;
};

void xm_volume_column(XmChannel* ch, uint8_t v);
void xm_volume_column_tick(XmChannel* ch, uint8_t v);
void xm_effect_row(XmCellContext& c);
void xm_effect_tick(XmCellContext& c);

// Modulators.
int32_t xm_waveform(int32_t position, int32_t waveform);  // 0 sine, 1 ramp, 2 square
void xm_vibrato(XmChannel* ch);
void xm_advance_vibrato(XmChannel* ch);
void xm_tremolo(XmChannel* ch);
void xm_tremor(XmChannel* ch);
void xm_tone_portamento(XmChannel* ch);
void xm_auto_vibrato(XmChannel* ch, const XmInstrument& instrument);
