// The mixer as it was before its runs were split and vectorised: double precision per
// frame, one frame at a time, each output rounded to float on storing. It is kept as the
// reference the fast mixer is compared with; behaviour here must not change.
#include <cmath>  // std::lround, std::nearbyint

#include "xm_reference_mixer.h"

namespace {

constexpr int64_t kOne = int64_t{1} << 32;
constexpr float kInv255 = 1.0f / 255.0f;
constexpr float kInvRamp = 1.0f / static_cast<float>(kXmRampFrames);
constexpr double kFractionScale = 1.0 / 2147483648.0;  // 2^-31

int64_t position_of(const XmVoice& v) { return int64_t{v.position} * kOne + v.fraction; }

void set_position(XmVoice& v, int64_t p) {
  v.position = static_cast<int32_t>(p >> 32);
  v.fraction = static_cast<uint32_t>(p);
}

int64_t increment_of(const XmVoice& v) {
  return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(v.increment)) << 32) |
                              v.increment_fraction);
}

int64_t loop_start_of(const XmSample& s) { return int64_t{s.loop_start} * kOne; }

// The loader keeps loops inside their samples; a sample built elsewhere might not.
int64_t loop_end_of(const XmSample& s) {
  int64_t end = int64_t{s.loop_start} + s.loop_length;
  return (end < s.length ? end : int64_t{s.length}) * kOne;
}

// Frames until the voice reaches or passes its next boundary (0 when it already has), or
// -1 when it never will (a voice that does not move).
int64_t frames_to_boundary(const XmVoice& v, const XmSample& s) {
  int64_t pos = position_of(v);
  int64_t distance;
  if (v.direction == kXmBackward) {
    distance = pos - loop_start_of(s);
  } else {
    int64_t end = loop_end_of(s);
    if (pos >= end + kOne) end = int64_t{s.length} * kOne;  // already past the loop
    distance = end - pos;
  }
  if (distance <= 0) return 0;
  int64_t inc = increment_of(v);
  if (inc == 0) return -1;
  // Exact in 64 bits: the distance is below 2^63 - 2^48 and the increment below 2^48.
  return (distance + inc - 1) / inc;
}

float ramp_step(int32_t target, int32_t gain) {
  int32_t from = gain / 256;
  return target == from ? 0.0f : static_cast<float>(target - from) * kInv255 * kInvRamp;
}

// Continues the running ramp while the targets stay those it started for; otherwise
// starts a new one from the gain reached so far. True when a ramp runs.
bool decide_ramp(XmVoice& v) {
  if (v.ramp_frames > 0 && v.left_target == v.ramp_left_target && v.right_target == v.ramp_right_target)
    return true;
  v.ramp_left_target = v.left_target;
  v.ramp_right_target = v.right_target;
  v.left_step = ramp_step(v.left_target, v.left_gain);
  v.right_step = ramp_step(v.right_target, v.right_gain);
  v.ramp_frames = (v.left_step != 0.0f || v.right_step != 0.0f) ? kXmRampFrames : 0;
  return v.ramp_frames > 0;
}

inline double sample_at(const int16_t* data, int64_t pos) {
  const int32_t i = static_cast<int32_t>(pos >> 32);
  const double t = static_cast<double>(static_cast<uint32_t>(pos) >> 1) * kFractionScale;
  const double a = data[i];
  return a + t * (static_cast<double>(data[i + 1]) - a);
}

inline void add(float* out, double s, float left, float right) {
  out[0] = static_cast<float>(static_cast<double>(out[0]) + s * left);
  out[1] = static_cast<float>(static_cast<double>(out[1]) + s * right);
}

int64_t step_of(const XmVoice& v) {
  int64_t inc = increment_of(v);
  return v.direction == kXmBackward ? -inc : inc;
}

void mix_constant(XmVoice& v, const XmSample& s, float* out, int32_t n) {
  const float left = static_cast<float>(v.left_target) * kInv255;
  const float right = static_cast<float>(v.right_target) * kInv255;
  const int64_t step = step_of(v);
  int64_t pos = position_of(v);
  if (left == 0.0f && right == 0.0f) {
    // A silent voice (one fading out has finished) still moves on.
    set_position(v, pos + step * n);
    return;
  }
  const int16_t* data = s.data.data();
  int32_t i = 0;
  for (; i + 1 < n; i += 2) {
    add(out + 2 * i, sample_at(data, pos), left, right);
    add(out + 2 * i + 2, sample_at(data, pos + step), left, right);
    pos += 2 * step;
  }
  if (i < n) {
    add(out + 2 * i, sample_at(data, pos), left, right);
    pos += step;
  }
  set_position(v, pos);
}

void mix_ramped(XmVoice& v, const XmSample& s, float* out, int32_t n) {
  float left = static_cast<float>(v.left_gain) * (1.0f / 256.0f) * kInv255;
  float right = static_cast<float>(v.right_gain) * (1.0f / 256.0f) * kInv255;
  const int64_t step = step_of(v);
  int64_t pos = position_of(v);
  const int16_t* data = s.data.data();
  for (int32_t i = 0; i < n; ++i) {
    add(out + 2 * i, sample_at(data, pos), left, right);
    left += v.left_step;
    right += v.right_step;
    pos += step;
  }
  set_position(v, pos);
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

// Brings a ping-pong position that two reflections could not place (a step longer than
// the loop) into the loop, as if it had bounced all the way.
void fold_ping_pong(XmVoice& v, int64_t pos, int64_t start, int64_t end) {
  const int64_t length = end - start;
  const int64_t period = 2 * length;
  int64_t off = (pos - start) % period;
  if (off < 0) off += period;
  if (off < length) {
    set_position(v, start + off);
    v.direction = kXmForward;
  } else {
    set_position(v, start + (period - off) - 1);
    v.direction = kXmBackward;
  }
}

void bounce(XmVoice& v, const XmSample& s) {
  const int64_t start = loop_start_of(s);
  const int64_t end = loop_end_of(s);
  int64_t pos = position_of(v);
  if (v.direction != kXmBackward) {
    pos = 2 * end - pos - 1;
    v.direction = kXmBackward;
    if (pos < start) {
      pos = 2 * start - pos - 1;
      v.direction = kXmForward;
    }
  } else {
    pos = 2 * start - pos - 1;
    v.direction = kXmForward;
    if (pos >= end) {
      pos = 2 * end - pos - 1;
      v.direction = kXmBackward;
    }
  }
  // The mirror image of the loop start itself lies a hair below it; reading there would
  // take the frame before the loop (before the sample, for a loop from 0).
  if (pos < start && pos >= start - 1) pos = start;
  if (pos < start || pos >= end) {
    fold_ping_pong(v, pos, start, end);
    return;
  }
  set_position(v, pos);
}

void wrap_forward(XmVoice& v, const XmSample& s) {
  const int64_t start = s.loop_start;
  const int64_t length = static_cast<int64_t>(loop_end_of(s) / kOne) - start;
  int64_t p = int64_t{v.position} - length;
  if (p >= start + length) p = start + (p - start) % length;
  v.position = static_cast<int32_t>(p);
}

void cross_boundary(XmVoice& v, const XmSample& s) {
  bool empty_loop = loop_end_of(s) <= loop_start_of(s);
  if (s.loop_kind == XmLoopKind::None || empty_loop) {
    v.sample = nullptr;
    v.position = 0;
    v.fraction = 0;
  } else if (s.loop_kind == XmLoopKind::Forward) {
    wrap_forward(v, s);
  } else {
    bounce(v, s);
  }
}

void mix_voice(XmVoice& v, float* out, int32_t count) {
  int32_t remaining = count;
  while (remaining > 0 && v.sample != nullptr) {
    const XmSample& s = *v.sample;
    if (v.position < 0) v.position = v.fraction = 0;
    int32_t n = remaining;
    bool boundary = false;
    int64_t k = frames_to_boundary(v, s);
    if (k >= 0 && k <= n) {
      n = static_cast<int32_t>(k);
      boundary = true;
    }
    if (decide_ramp(v)) {
      if (n > v.ramp_frames) {
        n = v.ramp_frames;
        boundary = false;
      }
      mix_ramped(v, s, out, n);
    } else {
      mix_constant(v, s, out, n);
    }
    out += 2 * n;
    remaining -= n;
    if (boundary) cross_boundary(v, s);
  }
}

}  // namespace

void xm_reference_mix(XmPlayer* player, float* destination, int32_t count) {
  if (count <= 0) return;
  for (XmVoice& v : player->voices) mix_voice(v, destination, count);
}

void xm_reference_float_to_pcm16(int16_t* destination, const float* source, int32_t frames) {
  if (destination == nullptr || source == nullptr || frames <= 0) return;
  for (int32_t i = 0; i < 2 * frames; ++i) {
    const float r = std::nearbyint(source[i]);  // ties to even in the default rounding mode
    int32_t v = 0;
    if (r >= 32767.0f) v = 32767;
    else if (r <= -32768.0f) v = -32768;
    else if (r == r) v = static_cast<int32_t>(r);
    destination[i] = static_cast<int16_t>(v);
  }
}
