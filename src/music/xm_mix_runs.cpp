// The runs of frames within one pass: no boundary, no end of a ramp and no end of the
// request falls inside a run, so its loops test nothing per frame. A run goes four
// frames at a time: it reads the sample frames their positions point at (one load per
// frame, since each frame reads where its own position points and SSE2 has no gather),
// interpolates the four together and adds them to both output channels.
//
// Precision: interpolation and gains are single precision. Against double precision
// per frame this changes an output by at most a few thousandths of a 16-bit step
// (a 24-bit mantissa on values below 2^17), far below anything audible; the positions
// stay exact 32.32 integers, so no error accumulates over a run.
#include <emmintrin.h>  // SSE2: the baseline of every build

#include <cmath>    // std::lround
#include <cstring>  // std::memcpy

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

  // The next n frames (n < 4); the lanes past them are meaningless.
  __m128 next_few(int32_t n) {
    alignas(16) int32_t pairs[4] = {0, 0, 0, 0};
    for (int32_t k = 0; k < n; ++k) {
      pairs[k] = pair_at(pos_);
      pos_ += step_;
    }
    return interpolate(_mm_load_si128(reinterpret_cast<const __m128i*>(pairs)));
  }

  int64_t position() const { return pos_; }

 private:
  // S[i] and S[i + 1] in one 32-bit load, S[i] in the low half (little-endian).
  int32_t pair_at(int64_t pos) const {
    int32_t pair;
    std::memcpy(&pair, data_ + static_cast<int32_t>(pos >> 32), sizeof pair);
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

// Adds four frames s times their gain pairs to the output.
inline void add4(float* out, __m128 s, __m128 gains_lo, __m128 gains_hi) {
  _mm_storeu_ps(out, _mm_add_ps(_mm_loadu_ps(out), _mm_mul_ps(_mm_unpacklo_ps(s, s), gains_lo)));
  _mm_storeu_ps(out + 4, _mm_add_ps(_mm_loadu_ps(out + 4), _mm_mul_ps(_mm_unpackhi_ps(s, s), gains_hi)));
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

}  // namespace

void xm_mix_constant_run(XmVoice& v, const XmSample& s, float* out, int32_t n) {
  const float left = static_cast<float>(v.left_target) * kInv255;
  const float right = static_cast<float>(v.right_target) * kInv255;
  const int64_t step = xm_voice_step(v);
  if (left == 0.0f && right == 0.0f) {
    // Silent (a voice that has faded out): adding zeros would change nothing, so only
    // the position moves on, by the same steps.
    xm_set_voice_position(v, xm_voice_position(v) + step * n);
    return;
  }
  Interpolator in(s.data.data(), xm_voice_position(v), step);
  const __m128 gains = _mm_setr_ps(left, right, left, right);
  const int32_t whole = n / 4 * 4;
  for (int32_t j = 0; j < whole; j += 4) add4(out + 2 * j, in.next(), gains, gains);
  if (whole < n) {
    const float g[6] = {left, right, left, right, left, right};
    add_few(out + 2 * whole, in.next_few(n - whole), g, n - whole);
  }
  xm_set_voice_position(v, in.position());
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
  const int32_t whole = n / 4 * 4;
  for (int32_t j = 0; j < whole; j += 4) {
    add4(out + 2 * j, in.next(), _mm_loadu_ps(gains + 2 * j), _mm_loadu_ps(gains + 2 * j + 4));
  }
  if (whole < n) add_few(out + 2 * whole, in.next_few(n - whole), gains + 2 * whole, n - whole);
  xm_set_voice_position(v, in.position());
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
