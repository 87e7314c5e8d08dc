// The runs of frames within one pass: no boundary, no end of a ramp and no end of the
// request falls inside a run, so its loops test nothing per frame. A run first
// interpolates the voice into a mono stretch (the only part that reads the sample, one
// frame at a time since each frame reads where its own position points), then adds that
// stretch to both output channels four floats at a time.
//
// Precision: interpolation and gains are single precision. Against double precision
// per frame this changes an output by at most a few thousandths of a 16-bit step
// (a 24-bit mantissa on values below 2^17), far below anything audible; the positions
// stay exact 32.32 integers, so no error accumulates over a run.
#include <emmintrin.h>  // SSE2: the baseline of every build

#include <algorithm>  // std::min
#include <cmath>      // std::lround

#include "music/xm_mix_voice.h"
#include "music/xm_mixer.h"

namespace {

constexpr float kInv255 = 1.0f / 255.0f;
constexpr float kFractionScale = 1.0f / 2147483648.0f;  // 2^-31
// Frames interpolated at a time: a run is cut into stretches of this many.
constexpr int32_t kStretch = 256;

// Linear interpolation of n frames from `pos` on, stepping by `step`; returns the
// position after them. The lowest fraction bit is dropped so that the weight converts
// from a signed 32-bit integer, exactly as wide as a float needs.
int64_t interpolate(const int16_t* data, int64_t pos, int64_t step, float* mono, int32_t n) {
  for (int32_t j = 0; j < n; ++j) {
    const auto i = static_cast<int32_t>(pos >> 32);
    const int32_t a = data[i];
    const int32_t d = data[i + 1] - a;
    const float t = static_cast<float>(static_cast<int32_t>(static_cast<uint32_t>(pos) >> 1)) * kFractionScale;
    mono[j] = static_cast<float>(a) + t * static_cast<float>(d);
    pos += step;
  }
  return pos;
}

// out[2j] += mono[j] * left, out[2j + 1] += mono[j] * right. The vector and the scalar
// tail make the same two roundings per output, so the split does not show.
void add_constant(float* out, const float* mono, int32_t n, float left, float right) {
  const __m128 gains = _mm_setr_ps(left, right, left, right);
  int32_t j = 0;
  for (; j + 4 <= n; j += 4) {
    const __m128 m = _mm_loadu_ps(mono + j);
    float* o = out + 2 * j;
    _mm_storeu_ps(o, _mm_add_ps(_mm_loadu_ps(o), _mm_mul_ps(_mm_unpacklo_ps(m, m), gains)));
    _mm_storeu_ps(o + 4, _mm_add_ps(_mm_loadu_ps(o + 4), _mm_mul_ps(_mm_unpackhi_ps(m, m), gains)));
  }
  for (; j < n; ++j) {
    out[2 * j] += mono[j] * left;
    out[2 * j + 1] += mono[j] * right;
  }
}

// The same with a gain pair per frame: out[2j + c] += mono[j] * gains[2j + c].
void add_ramped(float* out, const float* mono, const float* gains, int32_t n) {
  int32_t j = 0;
  for (; j + 4 <= n; j += 4) {
    const __m128 m = _mm_loadu_ps(mono + j);
    float* o = out + 2 * j;
    const float* g = gains + 2 * j;
    _mm_storeu_ps(o, _mm_add_ps(_mm_loadu_ps(o), _mm_mul_ps(_mm_unpacklo_ps(m, m), _mm_loadu_ps(g))));
    _mm_storeu_ps(o + 4, _mm_add_ps(_mm_loadu_ps(o + 4), _mm_mul_ps(_mm_unpackhi_ps(m, m), _mm_loadu_ps(g + 4))));
  }
  for (; j < n; ++j) {
    out[2 * j] += mono[j] * gains[2 * j];
    out[2 * j + 1] += mono[j] * gains[2 * j + 1];
  }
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
  float mono[kStretch];
  for (int32_t done = 0; done < n; done += kStretch) {
    const int32_t m = std::min(kStretch, n - done);
    pos = interpolate(data, pos, step, mono, m);
    add_constant(out + 2 * done, mono, m, left, right);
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
  float mono[kXmRampFrames];
  float gains[2 * kXmRampFrames];
  for (int32_t done = 0; done < n; done += kXmRampFrames) {
    const int32_t m = std::min(kXmRampFrames, n - done);
    for (int32_t j = 0; j < m; ++j) {
      gains[2 * j] = left;
      gains[2 * j + 1] = right;
      left += v.left_step;
      right += v.right_step;
    }
    pos = interpolate(data, pos, step, mono, m);
    add_ramped(out + 2 * done, mono, gains, m);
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
