// Loop boundaries and sample ends. A pass of the mixer stops exactly on the frame that
// reaches one (the frame count is exact in 32.32), so these run once per boundary, not
// per frame.
#include "music/xm_mix_voice.h"

namespace {

int64_t loop_start_of(const XmSample& s) { return int64_t{s.loop_start} * kXmFixedOne; }

int64_t loop_end_of(const XmSample& s) { return xm_loop_end(s); }

// Brings a ping-pong position that two reflections could not place (a step longer than
// the loop) into the loop, as if it had bounced all the way.
void fold_ping_pong(XmVoice& v, int64_t pos, int64_t start, int64_t end) {
  const int64_t length = end - start;
  const int64_t period = 2 * length;
  int64_t off = (pos - start) % period;
  if (off < 0) off += period;
  if (off < length) {
    xm_set_voice_position(v, start + off);
    v.direction = kXmForward;
  } else {
    xm_set_voice_position(v, start + (period - off) - 1);
    v.direction = kXmBackward;
  }
}

void bounce(XmVoice& v, const XmSample& s) {
  const int64_t start = loop_start_of(s);
  const int64_t end = loop_end_of(s);
  int64_t pos = xm_voice_position(v);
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
  xm_set_voice_position(v, pos);
}

void wrap_forward(XmVoice& v, const XmSample& s) {
  const int64_t start = s.loop_start;
  const int64_t length = static_cast<int64_t>(loop_end_of(s) / kXmFixedOne) - start;
  int64_t p = int64_t{v.position} - length;
  if (p >= start + length) p = start + (p - start) % length;
  v.position = static_cast<int32_t>(p);
}

}  // namespace

int64_t xm_frames_to_boundary(const XmVoice& v, const XmSample& s, int32_t within) {
  const int64_t pos = xm_voice_position(v);
  int64_t distance;
  if (v.direction == kXmBackward) {
    distance = pos - loop_start_of(s);
  } else {
    int64_t end = loop_end_of(s);
    if (pos >= end + kXmFixedOne) end = int64_t{s.length} * kXmFixedOne;  // already past the loop
    distance = end - pos;
  }
  if (distance <= 0) return 0;
  const int64_t inc = xm_voice_increment(v);
  if (inc == 0) return -1;
  // Most passes end before the boundary: no division where even the frame after the
  // last one (frame `within`) lies before it. Below 2^40 the product cannot overflow.
  if (within < (1 << 22) && inc < (int64_t{1} << 40) && within * inc < distance) return -1;
  const int64_t k = xm_div_ceil(distance, inc);
  return k <= within ? k : -1;
}

bool xm_skip_silent(XmVoice& v, const XmSample& s, int32_t n) {
  const int64_t start = loop_start_of(s);
  const int64_t end = loop_end_of(s);
  const int64_t pos = xm_voice_position(v);
  const int64_t inc = xm_voice_increment(v);
  // inc * n must stay far from overflowing; below 2^40 it does for any n up to 2^22,
  // which spares a division in all but hostile cases.
  const bool too_far = inc >= (int64_t{1} << 40) && (n > (1 << 22) || inc >= (int64_t{1} << 62) / n);
  if (s.loop_kind != XmLoopKind::Forward || v.direction == kXmBackward || end <= start || pos < 0 ||
      pos >= end || too_far)
    return false;
  // Passes would add the increment n times and take the loop length off the integer
  // part each time the position reaches the loop end, leaving the fraction alone: the
  // result lies in the loop and differs from the sum by whole loop lengths.
  const int64_t after = pos + inc * n;
  if (after < end) {
    xm_set_voice_position(v, after);
    return true;
  }
  const int64_t length = end - start;
  xm_set_voice_position(v, after - xm_div_floor(after - start, length) * length);
  return true;
}

bool xm_wraps_within_run(const XmVoice& v, const XmSample& s) {
  const int64_t start = loop_start_of(s);
  const int64_t end = loop_end_of(s);
  const int64_t pos = xm_voice_position(v);
  const int64_t inc = xm_voice_increment(v);
  return s.loop_kind == XmLoopKind::Forward && v.direction != kXmBackward && end > start && pos >= 0 &&
         pos < end && inc > 0 && inc <= end - start;
}

void xm_cross_boundary(XmVoice& v, const XmSample& s) {
  const bool empty_loop = loop_end_of(s) <= loop_start_of(s);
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
