// The runs of frames within one pass: no boundary, no end of a ramp and no end of the
// request falls inside a run, so its loops test nothing per frame. A run first gathers
// the sample frames its positions point at (the only part that reads the sample, one
// frame at a time since each frame reads where its own position points), then
// interpolates them and adds them to both output channels four frames at a time.
//
// Precision: interpolation and gains are single precision. Against double precision
// per frame this changes an output by at most a few thousandths of a 16-bit step
// (a 24-bit mantissa on values below 2^17), far below anything audible; the positions
// stay exact 32.32 integers, so no error accumulates over a run.
#include <emmintrin.h>  // SSE2: the baseline of every build

#include <algorithm>  // std::min
#include <cmath>      // std::lround
#include <cstring>    // std::memcpy

#include "music/xm_mix_voice.h"
#include "music/xm_mixer.h"

namespace {

constexpr float kInv255 = 1.0f / 255.0f;
constexpr float kFractionScale = 1.0f / 2147483648.0f;  // 2^-31
// Frames interpolated at a time: a run is cut into stretches of this many.
constexpr int32_t kStretch = 256;

// Interpolation in two steps. First the frames each position points at: S[i] and
// S[i + 1] are neighbours, so one 32-bit load takes both; this is the one part that
// cannot go four frames at a time (there is no SSE2 gather), and it is kept to a load
// and a store per frame. Returns the position after the n frames. `pairs` holds n rounded
// up to a multiple of 4.
int64_t gather_pairs(const int16_t* data, int64_t pos, int64_t step, int32_t* pairs, int32_t n) {
  const int64_t step2 = 2 * step;
  const int64_t step3 = 3 * step;
  int32_t j = 0;
  for (; j + 4 <= n; j += 4) {
    std::memcpy(&pairs[j], data + static_cast<int32_t>(pos >> 32), sizeof(int32_t));
    std::memcpy(&pairs[j + 1], data + static_cast<int32_t>((pos + step) >> 32), sizeof(int32_t));
    std::memcpy(&pairs[j + 2], data + static_cast<int32_t>((pos + step2) >> 32), sizeof(int32_t));
    std::memcpy(&pairs[j + 3], data + static_cast<int32_t>((pos + step3) >> 32), sizeof(int32_t));
    pos += 4 * step;
  }
  for (; j < n; ++j) {
    std::memcpy(&pairs[j], data + static_cast<int32_t>(pos >> 32), sizeof(int32_t));
    pos += step;
  }
  for (; j % 4 != 0; ++j) pairs[j] = 0;  // the rest of the last group of four is read too
  return pos;
}

// Then s = S[i] + t (S[i + 1] - S[i]) four frames at a time, with t the position's
// fraction less its lowest bit, times 2^-31 (so that it converts from a signed 32-bit
// integer). The fractions of successive frames differ by the step's fraction modulo
// 2^32, so they are summed in 32-bit lanes without the integer parts.
class Interpolator {
 public:
  Interpolator(int64_t pos, int64_t step) {
    const auto f = static_cast<uint32_t>(pos);
    const auto df = static_cast<uint32_t>(step);
    fraction_ = _mm_setr_epi32(static_cast<int32_t>(f), static_cast<int32_t>(f + df),
                               static_cast<int32_t>(f + 2 * df), static_cast<int32_t>(f + 3 * df));
    step_ = _mm_set1_epi32(static_cast<int32_t>(4 * df));
  }
  // The next four frames from their pairs (S[i] in the low half: little-endian loads).
  __m128 next(const int32_t* pairs) {
    const __m128i p = _mm_load_si128(reinterpret_cast<const __m128i*>(pairs));
    const __m128i a = _mm_srai_epi32(_mm_slli_epi32(p, 16), 16);
    const __m128i d = _mm_sub_epi32(_mm_srai_epi32(p, 16), a);
    const __m128 t = _mm_mul_ps(_mm_cvtepi32_ps(_mm_srli_epi32(fraction_, 1)), _mm_set1_ps(kFractionScale));
    fraction_ = _mm_add_epi32(fraction_, step_);
    return _mm_add_ps(_mm_cvtepi32_ps(a), _mm_mul_ps(t, _mm_cvtepi32_ps(d)));
  }

 private:
  __m128i fraction_;
  __m128i step_;
};

// Adds four frames s (as frame j .. j + 3) times their gain pairs to the output.
inline void add4(float* out, __m128 s, __m128 gains_lo, __m128 gains_hi) {
  _mm_storeu_ps(out, _mm_add_ps(_mm_loadu_ps(out), _mm_mul_ps(_mm_unpacklo_ps(s, s), gains_lo)));
  _mm_storeu_ps(out + 4, _mm_add_ps(_mm_loadu_ps(out + 4), _mm_mul_ps(_mm_unpackhi_ps(s, s), gains_hi)));
}

// The last n % 4 frames, one at a time, with the same two roundings per output.
inline void add_tail(float* out, __m128 s, const float* gains, int32_t n) {
  alignas(16) float f[4];
  _mm_store_ps(f, s);
  for (int32_t k = 0; k < n; ++k) {
    out[2 * k] += f[k] * gains[2 * k];
    out[2 * k + 1] += f[k] * gains[2 * k + 1];
  }
}

// out[2j] += s_j * left, out[2j + 1] += s_j * right for the n gathered frames.
void add_constant(float* out, const int32_t* pairs, Interpolator& in, int32_t n, float left,
                  float right) {
  const __m128 gains = _mm_setr_ps(left, right, left, right);
  int32_t j = 0;
  for (; j + 4 <= n; j += 4) add4(out + 2 * j, in.next(pairs + j), gains, gains);
  if (j < n) {
    const float g[8] = {left, right, left, right, left, right, left, right};
    add_tail(out + 2 * j, in.next(pairs + j), g, n - j);
  }
}

// The same with a gain pair per frame: out[2j + c] += s_j * gains[2j + c].
void add_ramped(float* out, const int32_t* pairs, Interpolator& in, const float* gains, int32_t n) {
  int32_t j = 0;
  for (; j + 4 <= n; j += 4) {
    add4(out + 2 * j, in.next(pairs + j), _mm_loadu_ps(gains + 2 * j), _mm_loadu_ps(gains + 2 * j + 4));
  }
  if (j < n) add_tail(out + 2 * j, in.next(pairs + j), gains + 2 * j, n - j);
}

}  // namespace

void xm_mix_constant_run(XmVoice& v, const XmSample& s, float* out, int32_t n) {
  const float left = static_cast<float>(v.left_target) * kInv255;
  const float right = static_cast<float>(v.right_target) * kInv255;
  const int64_t step = xm_voice_step(v);
  int64_t pos = xm_voice_position(v);
  if (left == 0.0f && right == 0.0f) {
    // Silent (a voice that has faded out): adding zeros would change nothing, so only
    // the position moves on, by the same steps.
    xm_set_voice_position(v, pos + step * n);
    return;
  }
  const int16_t* data = s.data.data();
  alignas(16) int32_t pairs[kStretch];
  Interpolator in(pos, step);
  for (int32_t done = 0; done < n; done += kStretch) {
    const int32_t m = std::min(kStretch, n - done);
    pos = gather_pairs(data, pos, step, pairs, m);
    add_constant(out + 2 * done, pairs, in, m, left, right);
  }
  xm_set_voice_position(v, pos);
}

void xm_mix_ramp_run(XmVoice& v, const XmSample& s, float* out, int32_t n) {
  // The gains grow by their steps one frame after another, as single-precision sums:
  // the gain after the last frame is what the ramp's bookkeeping stores.
  float left = static_cast<float>(v.left_gain) * (1.0f / 256.0f) * kInv255;
  float right = static_cast<float>(v.right_gain) * (1.0f / 256.0f) * kInv255;
  const int64_t step = xm_voice_step(v);
  int64_t pos = xm_voice_position(v);
  const int16_t* data = s.data.data();
  alignas(16) int32_t pairs[kXmRampFrames];
  float gains[2 * kXmRampFrames];
  Interpolator in(pos, step);
  for (int32_t done = 0; done < n; done += kXmRampFrames) {
    const int32_t m = std::min(kXmRampFrames, n - done);
    for (int32_t j = 0; j < m; ++j) {
      gains[2 * j] = left;
      gains[2 * j + 1] = right;
      left += v.left_step;
      right += v.right_step;
    }
    pos = gather_pairs(data, pos, step, pairs, m);
    add_ramped(out + 2 * done, pairs, in, gains, m);
  }
  xm_set_voice_position(v, pos);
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
