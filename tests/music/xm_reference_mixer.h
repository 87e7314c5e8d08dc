// The reference mixer: the straightforward double-precision mixer the fast one must
// sound the same as (same rules, same ramp and loop bookkeeping).
#pragma once
#include <cstdint>

#include "music/xm_mixer.h"

void xm_reference_mix(XmPlayer* player, float* destination, int32_t count);
void xm_reference_float_to_pcm16(int16_t* destination, const float* source, int32_t frames);
