// The pieces of the mixer, shared by its files: a voice's 32.32 position arithmetic,
// the runs that render a stretch of frames with nothing to test per frame, and the
// handling of the boundary that ends a pass. Internal to the music library.
#pragma once
#include <cstdint>

#include "music/xm_player.h"

inline constexpr int64_t kXmFixedOne = int64_t{1} << 32;

inline int64_t xm_voice_position(const XmVoice& v) { return int64_t{v.position} * kXmFixedOne + v.fraction; }

inline void xm_set_voice_position(XmVoice& v, int64_t p) {
  v.position = static_cast<int32_t>(p >> 32);
  v.fraction = static_cast<uint32_t>(p);
}

inline int64_t xm_voice_increment(const XmVoice& v) {
  return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(v.increment)) << 32) |
                              v.increment_fraction);
}

// The signed step per output frame: the increment, negated while moving backward.
inline int64_t xm_voice_step(const XmVoice& v) {
  const int64_t inc = xm_voice_increment(v);
  return v.direction == kXmBackward ? -inc : inc;
}

// Frames until the voice reaches or passes its next loop boundary or sample end (0 when
// it already has), or -1 when it never will (a voice that does not move).
int64_t xm_frames_to_boundary(const XmVoice& v, const XmSample& s);

// What happens at that boundary: a forward loop wraps, a ping-pong loop bounces, a
// sample without a loop stops the voice (sample none, position 0).
void xm_cross_boundary(XmVoice& v, const XmSample& s);

// Moves a silent voice on by n frames at once when its sample loops forward and the
// voice is inside the loop or before it: the position it would reach frame by frame,
// wraps included. False (nothing done) for any other voice.
bool xm_skip_silent(XmVoice& v, const XmSample& s, int32_t n);

// The runs. Each renders `n` frames of one voice into the stereo floats at `out` and
// moves the voice's position on; none reads outside [position, position + n steps] + 1.
// Constant gains (the voice's targets), no ramp running.
void xm_mix_constant_run(XmVoice& v, const XmSample& s, float* out, int32_t n);
// A gain ramp of n frames (n at most the ramp's frames left); keeps its bookkeeping.
void xm_mix_ramp_run(XmVoice& v, const XmSample& s, float* out, int32_t n);
