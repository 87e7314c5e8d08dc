// The pieces of the mixer, shared by its files: a voice's 32.32 position arithmetic,
// the runs that render a stretch of frames with nothing to test per frame, and the
// handling of the boundary that ends a pass. Internal to the music library.
#pragma once
#include <cstddef>
#include <cstdint>

#include "music/xm_player.h"

inline constexpr int64_t kXmFixedOne = int64_t{1} << 32;

// Whether this build has the runs that ask the processor at run time for AVX2 and
// AVX-512: x86 with GCC or clang, but not Windows, whose compilers do not keep the stack
// aligned for spilled 32- and 64-byte registers.
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__) && !defined(_WIN32)
#define KELVARON_MIX_WIDE_VECTORS 1
#else
#define KELVARON_MIX_WIDE_VECTORS 0
#endif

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

// floor(a / b) for a >= 0 and b > 0, exactly, without the 64-bit integer division: a
// voice's distances are divided by its step at every loop end and in every pass, and
// that instruction alone took a tenth of a render's time on processors whose divider
// is slow. The quotient in double precision is off by a few units at most (none for the
// numbers a mixer meets); the remainder, small and so exact in wrapping arithmetic,
// puts it right.
inline int64_t xm_div_floor(int64_t a, int64_t b) {
  if (b == 1) return a;  // a near 2^63 would round to 2^63, past what converts back
  auto q = static_cast<int64_t>(static_cast<double>(a) / static_cast<double>(b));
  auto r = static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(q) * static_cast<uint64_t>(b));
  for (; r < 0; r += b) --q;
  for (; r >= b; r -= b) ++q;
  return q;
}

// ceil(a / b) for a >= 0 and b > 0.
inline int64_t xm_div_ceil(int64_t a, int64_t b) {
  const int64_t q = xm_div_floor(a, b);
  return q * b == a ? q : q + 1;
}

// The end of a sample's loop in 32.32: the loader keeps loops inside their samples, a
// sample built elsewhere might not.
inline int64_t xm_loop_end(const XmSample& s) {
  const int64_t end = int64_t{s.loop_start} + s.loop_length;
  return (end < s.length ? end : int64_t{s.length}) * kXmFixedOne;
}

// Loops shorter than this many frames get a repeated copy (XmSample::loop_copy) of at
// least twice as many frames, and kXmLoopCopyGuard frames after it.
inline constexpr uint32_t kXmShortLoop = 1024;
inline constexpr int64_t kXmLoopCopyGuard = 8;

// Makes the sample's loop copy when its loop is forward and short; clears it otherwise.
// A voice runs through a short loop many times a block, and every turn would otherwise
// end a stretch of vector code. Call after the sample's data and guard frame are final.
void xm_copy_short_loop(XmSample& s);

// Frames until the voice reaches or passes its next loop boundary or sample end (0 when
// it already has), when that is at most `within` frames away (within >= 0); -1 when it
// is further, or never comes (a voice that does not move).
int64_t xm_frames_to_boundary(const XmVoice& v, const XmSample& s, int32_t within);

// What happens at that boundary: a forward loop wraps, a ping-pong loop bounces, a
// sample without a loop stops the voice (sample none, position 0).
void xm_cross_boundary(XmVoice& v, const XmSample& s);

// Moves a silent voice on by n frames at once when its sample loops forward and the
// voice is inside the loop or before it: the position it would reach frame by frame,
// wraps included. False (nothing done) for any other voice.
bool xm_skip_silent(XmVoice& v, const XmSample& s, int32_t n);

// Whether a run may go through the voice's loop end, wrapping there, instead of a pass
// ending at it: a forward loop, the voice moving forward inside or before it, by a step
// no longer than the loop.
bool xm_wraps_within_run(const XmVoice& v, const XmSample& s);

// The runs. Each renders `n` frames of one voice into the stereo floats at `out` and
// moves the voice's position on; none reads outside [position, position + n steps] + 1.
// Constant gains (the voice's targets), no ramp running.
void xm_mix_constant_run(XmVoice& v, const XmSample& s, float* out, int32_t n);
// Constant gains through a forward loop (xm_wraps_within_run): every time the position
// reaches the loop end it goes back by the loop's length, where a pass would have ended
// and xm_cross_boundary wrapped it; the same frames, summed the same way.
void xm_mix_loop_run(XmVoice& v, const XmSample& s, float* out, int32_t n);
// A gain ramp of n frames (n at most the ramp's frames left); keeps its bookkeeping.
void xm_mix_ramp_run(XmVoice& v, const XmSample& s, float* out, int32_t n);

// Eight frames at a time with AVX2 (xm_mix_runs_avx2.cpp): `frames` frames of constant
// gains from the 32.32 position `pos` in sample data of `size` frames, crossing nothing.
// At a step of at most two frames the last few go as one octet whose lanes past them
// touch nothing; other steps, and octets too near the end of the data for the loads of
// the near way, take whole octets only. Returns the frames mixed. Usable when the build
// has it, the processor has it and xm_mix_allow_avx2 has not turned it off (tests hold
// both ways to the scalar runs).
bool xm_mix_avx2_usable();
void xm_mix_allow_avx2(bool allowed);
int32_t xm_mix_frames_avx2(const int16_t* data, size_t size, int64_t pos, int64_t step, float* out,
                           int32_t frames, float left, float right);

// Sixteen frames at a time with AVX-512 (xm_mix_runs_avx512.cpp), for a step of at most
// four frames: `frames` frames of constant gains from `pos`, the last few as one group
// whose lanes past them touch nothing, as the AVX2 octets otherwise would. Where the
// last groups lie too near the end of the data for their 32- or 64-frame read, only the
// whole groups before them. Returns the frames mixed (0 for a longer step). Usable, and
// allowed, as the AVX2 runs are.
bool xm_mix_avx512_usable();
void xm_mix_allow_avx512(bool allowed);
int32_t xm_mix_frames_avx512(const int16_t* data, size_t size, int64_t pos, int64_t step, float* out,
                             int32_t frames, float left, float right);
// The same in a ramp: frame j's gains are gains[2 j] (left) and gains[2 j + 1].
int32_t xm_mix_ramp_frames_avx512(const int16_t* data, size_t size, int64_t pos, int64_t step, float* out,
                                  int32_t frames, const float* gains);

// The same runs one frame at a time in plain scalar code, with the same roundings in
// the same order: what the vector runs are held to.
void xm_mix_constant_run_scalar(XmVoice& v, const XmSample& s, float* out, int32_t n);
void xm_mix_ramp_run_scalar(XmVoice& v, const XmSample& s, float* out, int32_t n);

// xm_mix built from the scalar runs and ending a pass at every boundary: the mixer as
// it was before vector runs and wrapping within a run. The fast mixer's output and voice
// state must equal its own bit for bit.
void xm_mix_scalar(XmPlayer* player, float* destination, int32_t count);

// After a ramp's run of `n` frames whose gains reached `left` and `right`: the voice keeps
// them as its fixed-point gains, and at the ramp's end takes its targets exactly. Both
// mixing paths end their ramp runs here, so they round alike.
void xm_end_ramp_run(XmVoice& v, float left, float right, int32_t n);
