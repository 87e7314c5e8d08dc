// The runs of frames within one pass: no boundary, no end of a ramp and no end of the
// request falls inside a run, so its loops test nothing per frame. A run goes to the
// widest vector code the processor has first (sixteen frames at a time with AVX-512,
// eight with AVX2: xm_mix_runs_avx512.cpp, xm_mix_runs_avx2.cpp), which mostly takes it
// whole. What is left, and every run on other processors, goes four frames at a time:
// it reads the sample frames their positions point at (one load per frame, since each
// frame reads where its own position points and SSE2 has no gather), interpolates the
// four together and adds them to both output channels.
//
// Precision: interpolation and gains are single precision. Against double precision
// per frame this changes an output by at most a few thousandths of a 16-bit step
// (a 24-bit mantissa on values below 2^17), far below anything audible; the positions
// stay exact 32.32 integers, so no error accumulates over a run.
#include <emmintrin.h>  // SSE2: the baseline of every build

#include <algorithm>  // std::min
#include <cmath>      // std::lround
#include <cstdint>    // INT64_MAX
#include <cstring>    // std::memcpy

#include "music/xm_mix_voice.h"
#include "music/xm_mixer.h"

namespace {

constexpr float kInv255 = 1.0f / 255.0f;
constexpr float kFractionScale = 1.0f / 2147483648.0f;  // 2^-31

// s = S[i] + t (S[i + 1] - S[i]) for four frames at a time, with t the position's
// fraction less its lowest bit, times 2^-31 (so that it converts from a signed 32-bit
// integer). The fractions of successive frames differ by the step's fraction modulo
// 2^32, so they are summed in 32-bit lanes apart from the integer parts.
class Interpolator {
 public:
  Interpolator(const int16_t* data, int64_t pos, int64_t step) : data_(data), pos_(pos), step_(step) {
    const auto f = static_cast<uint32_t>(pos);
    const auto df = static_cast<uint32_t>(step);
    fraction_ = _mm_setr_epi32(static_cast<int32_t>(f), static_cast<int32_t>(f + df),
                               static_cast<int32_t>(f + 2 * df), static_cast<int32_t>(f + 3 * df));
    fraction_step_ = _mm_set1_epi32(static_cast<int32_t>(4 * df));
  }

  // The next four frames.
  __m128 next() {
    const __m128i x0 = _mm_cvtsi32_si128(pair_at(pos_));
    const __m128i x1 = _mm_cvtsi32_si128(pair_at(pos_ + step_));
    const __m128i x2 = _mm_cvtsi32_si128(pair_at(pos_ + 2 * step_));
    const __m128i x3 = _mm_cvtsi32_si128(pair_at(pos_ + 3 * step_));
    pos_ += 4 * step_;
    return interpolate(_mm_unpacklo_epi64(_mm_unpacklo_epi32(x0, x1), _mm_unpacklo_epi32(x2, x3)));
  }

  // The next n frames (n <= 4); the lanes past them are meaningless. A frame whose
  // position has reached `end` first goes back by `length` (a forward loop's wrap, one
  // at most per frame since the step is no longer than the loop); an `end` of INT64_MAX
  // never wraps.
  // (The pairs go into the vector from registers: four 32-bit stores read back as one
  // 128-bit load cannot be forwarded and stalled every loop end.)
  __m128 next_few(int32_t n, int64_t end = INT64_MAX, int64_t length = 0) {
    const int32_t p0 = n > 0 ? take(end, length) : 0;
    const int32_t p1 = n > 1 ? take(end, length) : 0;
    const int32_t p2 = n > 2 ? take(end, length) : 0;
    const int32_t p3 = n > 3 ? take(end, length) : 0;
    return interpolate(_mm_setr_epi32(p0, p1, p2, p3));
  }

  int64_t position() const { return pos_; }

  // Moves on by `frames` frames that were mixed elsewhere.
  void skip(int32_t frames) {
    pos_ += int64_t{frames} * step_;
    fraction_ = _mm_add_epi32(fraction_, _mm_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(frames) *
                                                                             static_cast<uint32_t>(step_))));
  }

  const int16_t* data() const { return data_; }
  int64_t step() const { return step_; }

 private:
  // S[i] and S[i + 1] in one 32-bit load, S[i] in the low half (little-endian).
  int32_t pair_at(int64_t pos) const {
    int32_t pair;
    std::memcpy(&pair, data_ + static_cast<int32_t>(pos >> 32), sizeof pair);
    return pair;
  }

  // The pair at the next frame's position, wrapped first if it has reached `end`.
  int32_t take(int64_t end, int64_t length) {
    if (pos_ >= end) pos_ -= length;
    const int32_t pair = pair_at(pos_);
    pos_ += step_;
    return pair;
  }

  __m128 interpolate(__m128i pairs) {
    // Exact in 32 bits: a = S[i] * 1 + S[i + 1] * 0, d = S[i] * -1 + S[i + 1] * 1.
    const __m128i a = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00000001));
    const __m128i d = _mm_madd_epi16(pairs, _mm_set1_epi32(0x0001FFFF));
    const __m128 t = _mm_mul_ps(_mm_cvtepi32_ps(_mm_srli_epi32(fraction_, 1)), _mm_set1_ps(kFractionScale));
    fraction_ = _mm_add_epi32(fraction_, fraction_step_);
    return _mm_add_ps(_mm_cvtepi32_ps(a), _mm_mul_ps(t, _mm_cvtepi32_ps(d)));
  }

  const int16_t* data_;
  int64_t pos_;
  int64_t step_;
  __m128i fraction_;
  __m128i fraction_step_;
};

// Adds four frames s times their gain pairs to the output (on 16 bytes when kAligned,
// so that the compiler can take the output straight into the additions).
template <bool kAligned>
inline void add4(float* out, __m128 s, __m128 gains_lo, __m128 gains_hi) {
  const __m128 lo = _mm_mul_ps(_mm_unpacklo_ps(s, s), gains_lo);
  const __m128 hi = _mm_mul_ps(_mm_unpackhi_ps(s, s), gains_hi);
  if constexpr (kAligned) {
    _mm_store_ps(out, _mm_add_ps(_mm_load_ps(out), lo));
    _mm_store_ps(out + 4, _mm_add_ps(_mm_load_ps(out + 4), hi));
  } else {
    _mm_storeu_ps(out, _mm_add_ps(_mm_loadu_ps(out), lo));
    _mm_storeu_ps(out + 4, _mm_add_ps(_mm_loadu_ps(out + 4), hi));
  }
}

// The last n % 4 frames, one at a time, with the same two roundings per output.
inline void add_few(float* out, __m128 s, const float* gains, int32_t n) {
  alignas(16) float f[4];
  _mm_store_ps(f, s);
  for (int32_t k = 0; k < n; ++k) {
    out[2 * k] += f[k] * gains[2 * k];
    out[2 * k + 1] += f[k] * gains[2 * k + 1];
  }
}

// Constant gains over groups of four frames that cross nothing: the loop that takes
// most of the mixer's time, two groups per turn.
// (The interpolator is copied in and out so that its state stays in registers: the
// output's stores could otherwise alias it.)
template <bool kAligned>
void mix_groups(Interpolator& interpolator, float* out, int32_t groups, __m128 gains) {
  Interpolator in = interpolator;
  int32_t g = 0;
  for (; g + 2 <= groups; g += 2) {
    add4<kAligned>(out + 8 * g, in.next(), gains, gains);
    add4<kAligned>(out + 8 * g + 8, in.next(), gains, gains);
  }
  if (g < groups) add4<kAligned>(out + 8 * g, in.next(), gains, gains);
  interpolator = in;
}

bool aligned16(const float* p) { return (reinterpret_cast<uintptr_t>(p) & 15) == 0; }

// A voice's constant gains, as one vector of left and right pairs and as floats for the
// frames that do not fill a group.
struct Gains {
  explicit Gains(const XmVoice& v)
      : left(static_cast<float>(v.left_target) * kInv255), right(static_cast<float>(v.right_target) * kInv255) {}
  __m128 pairs() const { return _mm_setr_ps(left, right, left, right); }
  const float* few() {
    for (int32_t k = 0; k < 6; k += 2) {
      spread[k] = left;
      spread[k + 1] = right;
    }
    return spread;
  }
  float left;
  float right;
  float spread[6];
};

// Mixes the first frame alone when the output is 8 bytes past a 16-byte boundary (a
// pass that starts on an odd frame), so that the groups after it are aligned; the
// frame gets the same arithmetic as in a group. The position must not reach a loop end
// at that frame (it is the run's first).
void align_output(const int16_t* data, int64_t& pos, int64_t step, float*& out, int32_t& n, Gains& gains) {
  if (n < 8 || (reinterpret_cast<uintptr_t>(out) & 15) != 8) return;
  Interpolator one(data, pos, step);
  add_few(out, one.next_few(1), gains.few(), 1);
  pos += step;
  out += 2;
  n -= 1;
}

// `size`: the frames of the sample's data, which the eight-frame groups must not read past.
// (What the caller's mix_wide left: steps too long for its near way, stretches near the
// data's end, or a processor without AVX2.)
void mix_steady(Interpolator& in, float* out, int32_t groups, __m128 gains, const Gains& g, size_t size) {
  if (groups >= 2 && xm_mix_avx2_usable()) {
    const int32_t done =
        xm_mix_frames_avx2(in.data(), size, in.position(), in.step(), out, 4 * groups, g.left, g.right);
    in.skip(done);
    out += 2 * done;
    groups -= done / 4;
  }
  if (aligned16(out)) {
    mix_groups<true>(in, out, groups, gains);
  } else {
    mix_groups<false>(in, out, groups, gains);
  }
}

// The widest vector code the processor has, over as many of the `frames` frames from
// `pos` as it takes (all of them, mostly); returns how many.
int32_t mix_wide(const int16_t* data, size_t size, int64_t pos, int64_t step, float* out, int32_t frames,
                 const Gains& g) {
  if (xm_mix_avx512_usable())
    return xm_mix_frames_avx512(data, size, pos, step, out, frames, g.left, g.right);
  if (xm_mix_avx2_usable()) return xm_mix_frames_avx2(data, size, pos, step, out, frames, g.left, g.right);
  return 0;
}

}  // namespace

void xm_mix_constant_run(XmVoice& v, const XmSample& s, float* out, int32_t n) {
  Gains gains(v);
  const int64_t step = xm_voice_step(v);
  int64_t pos = xm_voice_position(v);
  if (gains.left == 0.0f && gains.right == 0.0f) {
    // Silent (a voice that has faded out): adding zeros would change nothing, so only
    // the position moves on, by the same steps.
    xm_set_voice_position(v, pos + step * n);
    return;
  }
  const int32_t done = mix_wide(s.data.data(), s.data.size(), pos, step, out, n, gains);
  pos += step * done;
  out += 2 * done;
  n -= done;
  if (n == 0) {
    xm_set_voice_position(v, pos);
    return;
  }
  align_output(s.data.data(), pos, step, out, n, gains);
  Interpolator in(s.data.data(), pos, step);
  mix_steady(in, out, n / 4, gains.pairs(), gains, s.data.size());
  const int32_t whole = n / 4 * 4;
  if (whole < n) add_few(out + 2 * whole, in.next_few(n - whole), gains.few(), n - whole);
  xm_set_voice_position(v, in.position());
}

namespace {

// How many of `rest` frames from a position `distance` before the loop end lie before it.
// Most runs end before the loop end (a short loop's copy is at least 2,048 frames long):
// the division that counts the frames up to it is needed only where the last frame
// might not.
int32_t frames_before(int64_t distance, int64_t step, int32_t rest) {
  if (distance <= 0) return 0;
  if (step < (int64_t{1} << 40) && (rest - 1) * step < distance) return rest;
  return static_cast<int32_t>(std::min<int64_t>(xm_div_ceil(distance, step), rest));
}

// A loop [start, end) of `length` run through `n` frames from `pos`, in the sample data
// at `data` of `size` frames; returns the position reached, wrapped.
int64_t mix_through_loop(const int16_t* data, size_t size, int64_t pos, int64_t step, int64_t end, int64_t length,
                         Gains& gains, float* out, int32_t n) {
  // Mostly the whole run, at once, before anything else is set up.
  const int32_t first = mix_wide(data, size, pos, step, out, frames_before(end - pos, step, n), gains);
  pos += first * step;
  if (first == n) return pos >= end ? pos - length : pos;
  out += 2 * first;
  n -= first;
  // (Only from the run's start: after the wide code the position may stand on the loop
  // end, where a frame must wrap first.)
  if (first == 0) align_output(data, pos, step, out, n, gains);
  Interpolator in(data, pos, step);
  const __m128 pairs = gains.pairs();
  int32_t j = 0;
  while (n - j >= 4) {
    // The frames before the loop end that the wide code left go four at a time, the
    // group in which the position reaches the end wraps frame by frame, and past it the
    // wide code takes over again.
    const int32_t groups = frames_before(end - in.position(), step, n - j) / 4;
    if (groups > 0) mix_steady(in, out + 2 * j, groups, pairs, gains, size);
    j += 4 * groups;
    if (n - j < 4) break;
    add4<false>(out + 2 * j, in.next_few(4, end, length), pairs, pairs);
    j += 4;
    const int32_t done = mix_wide(data, size, in.position(), step, out + 2 * j,
                                  frames_before(end - in.position(), step, n - j), gains);
    in.skip(done);
    j += done;
  }
  if (j < n) add_few(out + 2 * j, in.next_few(n - j, end, length), gains.few(), n - j);
  // A run that ends on the loop end leaves the voice wrapped, as a pass ending at the
  // boundary does.
  pos = in.position();
  return pos >= end ? pos - length : pos;
}

}  // namespace

void xm_mix_loop_run(XmVoice& v, const XmSample& s, float* out, int32_t n) {
  Gains gains(v);
  const int64_t start = int64_t{s.loop_start} * kXmFixedOne;
  const int64_t end = xm_loop_end(s);
  const int64_t length = end - start;
  const int64_t step = xm_voice_increment(v);
  const int64_t pos = xm_voice_position(v);
  if (s.loop_copy.empty() || pos < start) {
    xm_set_voice_position(v, mix_through_loop(s.data.data(), s.data.size(), pos, step, end, length, gains, out, n));
    return;
  }
  // Inside a short loop: through its repeated copy, in positions from the loop's start,
  // wrapping once per copy instead of once per turn. Each frame reads the same two
  // sample frames at the same fraction as it would in the sample.
  const auto copy_frames = static_cast<int64_t>(s.loop_copy.size()) - kXmLoopCopyGuard;
  const int64_t copy_end = copy_frames * kXmFixedOne;
  const int64_t p = mix_through_loop(s.loop_copy.data(), s.loop_copy.size(), pos - start, step, copy_end, copy_end,
                                     gains, out, n);
  xm_set_voice_position(v, start + (p < length ? p : p - xm_div_floor(p, length) * length));
}

void xm_mix_ramp_run(XmVoice& v, const XmSample& s, float* out, int32_t n) {
  // The gains grow by their steps one frame after another, as single-precision sums:
  // the gain after the last frame is what the ramp's bookkeeping stores.
  float left = static_cast<float>(v.left_gain) * (1.0f / 256.0f) * kInv255;
  float right = static_cast<float>(v.right_gain) * (1.0f / 256.0f) * kInv255;
  float gains[2 * kXmRampFrames];
  for (int32_t j = 0; j < n; ++j) {
    gains[2 * j] = left;
    gains[2 * j + 1] = right;
    left += v.left_step;
    right += v.right_step;
  }
  Interpolator in(s.data.data(), xm_voice_position(v), xm_voice_step(v));
  int32_t j = 0;
  if (xm_mix_avx512_usable()) {
    j = xm_mix_ramp_frames_avx512(s.data.data(), s.data.size(), in.position(), in.step(), out, n, gains);
    in.skip(j);
  }
  if (j < n) {  // all of them, or the groups of sixteen that lie too near the data's end
    const int32_t whole = n / 4 * 4;
    for (; j < whole; j += 4) {
      add4<false>(out + 2 * j, in.next(), _mm_loadu_ps(gains + 2 * j), _mm_loadu_ps(gains + 2 * j + 4));
    }
    if (whole < n) add_few(out + 2 * whole, in.next_few(n - whole), gains + 2 * whole, n - whole);
  }
  xm_set_voice_position(v, in.position());
  xm_end_ramp_run(v, left, right, n);
}

void xm_end_ramp_run(XmVoice& v, float left, float right, int32_t n) {
  if (n == 0) return;
  v.left_gain = static_cast<int32_t>(std::lround(static_cast<double>(left) * 255.0 * 256.0));
  v.right_gain = static_cast<int32_t>(std::lround(static_cast<double>(right) * 255.0 * 256.0));
  v.ramp_frames -= n;
  if (v.ramp_frames == 0) {
    v.left_step = v.right_step = 0.0f;
    v.left_gain = v.ramp_left_target * 256;
    v.right_gain = v.ramp_right_target * 256;
  }
}
