// The runs of xm_mix_runs.cpp one frame at a time, without vector code: each output
// float receives the same single-precision operations in the same order, so the vector
// runs must match these bit for bit. (Built with floating-point contraction off: a fused
// multiply-add would round once where the vector code rounds twice.)

#include "music/xm_mix_voice.h"
#include "music/xm_mixer.h"

namespace {

constexpr float kInv255 = 1.0f / 255.0f;
constexpr float kFractionScale = 1.0f / 2147483648.0f;  // 2^-31

// S[i] + t (S[i + 1] - S[i]) at the 32.32 position, t the fraction less its lowest bit.
float interpolate(const int16_t* data, int64_t pos) {
  const int32_t i = static_cast<int32_t>(pos >> 32);
  const auto f = static_cast<uint32_t>(pos);
  const int32_t a = data[i];
  const int32_t d = data[i + 1] - a;
  const float t = static_cast<float>(static_cast<int32_t>(f >> 1)) * kFractionScale;
  const float td = t * static_cast<float>(d);
  return static_cast<float>(a) + td;
}

void add(float* out, float sample, float left, float right) {
  const float l = sample * left;
  const float r = sample * right;
  out[0] += l;
  out[1] += r;
}

}  // namespace

void xm_mix_constant_run_scalar(XmVoice& v, const XmSample& s, float* out, int32_t n) {
  const float left = static_cast<float>(v.left_target) * kInv255;
  const float right = static_cast<float>(v.right_target) * kInv255;
  const int64_t step = xm_voice_step(v);
  int64_t pos = xm_voice_position(v);
  if (left != 0.0f || right != 0.0f) {
    for (int32_t j = 0; j < n; ++j, pos += step) add(out + 2 * j, interpolate(s.data.data(), pos), left, right);
  } else {
    pos += step * n;
  }
  xm_set_voice_position(v, pos);
}

void xm_mix_ramp_run_scalar(XmVoice& v, const XmSample& s, float* out, int32_t n) {
  float left = static_cast<float>(v.left_gain) * (1.0f / 256.0f) * kInv255;
  float right = static_cast<float>(v.right_gain) * (1.0f / 256.0f) * kInv255;
  const int64_t step = xm_voice_step(v);
  int64_t pos = xm_voice_position(v);
  for (int32_t j = 0; j < n; ++j, pos += step) {
    add(out + 2 * j, interpolate(s.data.data(), pos), left, right);
    left += v.left_step;
    right += v.right_step;
  }
  xm_set_voice_position(v, pos);
  xm_end_ramp_run(v, left, right, n);
}
