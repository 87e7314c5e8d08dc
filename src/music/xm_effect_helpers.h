// Small pieces shared by the effect files.
#pragma once
#include <algorithm>  // std::clamp, std::min, std::max

#include "music/xm_player.h"

inline int xm_hi(uint8_t v) { return v >> 4; }
inline int xm_lo(uint8_t v) { return v & 0x0F; }

inline void xm_slide_volume_up(XmChannel& ch, int amount) {
  ch.volume = std::min(ch.volume + amount, 64);
  ch.update |= kXmUpdateVolume;
}

inline void xm_slide_volume_down(XmChannel& ch, int amount) {
  ch.volume = std::max(ch.volume - amount, 0);
  ch.update |= kXmUpdateVolume;
}

// Slides without a lower or upper bound would overflow after hours of an endless slide;
// a limit far beyond the audible range keeps the period an int32 without changing sound.
inline constexpr int32_t kXmPeriodLimit = 1 << 24;

inline void xm_add_period(XmChannel& ch, int32_t delta) {
  ch.period = std::clamp(ch.period + delta, -kXmPeriodLimit, kXmPeriodLimit);
}

inline void xm_clear_update(XmChannel& ch, uint8_t bits) {
  ch.update = static_cast<uint8_t>(ch.update & ~bits);
}
