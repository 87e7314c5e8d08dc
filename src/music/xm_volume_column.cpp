// The volume column: volumes, slides, vibrato, panning and tone portamento.
#include "music/xm_effect_helpers.h"
#include "music/xm_effects.h"

namespace {

// A zero speed keeps the previous one; lo 3 gives speed 48. It aims at the note's period and
// clears the trigger update bit.
void tone_portamento_setup(XmChannel& ch, int lo) {
  if (lo != 0) ch.portamento_speed = static_cast<uint8_t>(lo * 16);
  ch.portamento_target = ch.note_period;
  xm_clear_update(ch, kXmUpdateTrigger);
}

// The actions that repeat on every tick of the row, tick 0 included.
bool every_tick_action(XmChannel& ch, uint8_t v) {
  int lo = xm_lo(v);
  switch (v >> 4) {
    case 0x6: xm_slide_volume_down(ch, lo); return true;
    case 0x7: xm_slide_volume_up(ch, lo); return true;
    case 0xD:
      ch.panning -= lo;
      ch.update |= kXmUpdatePanning;
      return true;
    case 0xE:
      ch.panning += lo;
      ch.update |= kXmUpdatePanning;
      return true;
    default: return false;
  }
}

}  // namespace

// Handles tick 0: the every-tick actions, then set volume, the fine slides, vibrato speed and
// depth, set panning and the portamento setup.
void xm_volume_column(XmChannel* ch, uint8_t v) {
  if (every_tick_action(*ch, v)) return;
  int lo = xm_lo(v);
  switch (v >> 4) {
    case 0x1:
    case 0x2:
    case 0x3:
    case 0x4:
      // Values 0x10..0x4F give volumes 0..63: 0x10 gives 0, 0x4F gives 63. Only 0x50 gives 64, and
      // 0x51..0x5F do nothing.
      ch->volume = v - 16;
      ch->update |= kXmUpdateVolume;
      break;
    case 0x5:
      if (v == 0x50) {
        ch->volume = 64;
        ch->update |= kXmUpdateVolume;
      }
      break;
    case 0x8: xm_slide_volume_down(*ch, lo); break;
    case 0x9: xm_slide_volume_up(*ch, lo); break;
    case 0xA: ch->vibrato_speed = static_cast<uint8_t>(lo); break;
    case 0xB: ch->vibrato_depth = static_cast<uint8_t>(lo); break;
    case 0xC:
      // A lo of 0..15 gives panning 0..240, so 0xCF gives 240.
      ch->panning = lo * 16;
      ch->update |= kXmUpdatePanning;
      break;
    case 0xF: tone_portamento_setup(*ch, lo); break;
    default: break;
  }
}

// On ticks after the first, B sets the depth and runs one vibrato step, and F runs the tone
// portamento. Kinds 1..5 and 8..C act on tick 0 only.
void xm_volume_column_tick(XmChannel* ch, uint8_t v) {
  if (every_tick_action(*ch, v)) return;
  switch (v >> 4) {
    case 0xB:
      ch->vibrato_depth = static_cast<uint8_t>(xm_lo(v));
      xm_vibrato(ch);
      xm_advance_vibrato(ch);
      break;
    case 0xF: xm_tone_portamento(ch); break;
    default: break;
  }
}
