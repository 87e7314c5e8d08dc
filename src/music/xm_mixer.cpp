// Mixing voices: each request is cut into passes that end at the next loop boundary, at
// the end of a gain ramp or at the request's end; each pass is one run (xm_mix_runs.cpp)
// whose loops test nothing per frame. Positions and increments are 32.32 fixed point;
// interpolation reads one frame past the loop end, where the loader put the frame that
// follows in playback.
#include "music/xm_mixer.h"

#include <algorithm>  // std::fill

#include "music/xm_mix_voice.h"

namespace {

constexpr float kInv255 = 1.0f / 255.0f;
constexpr float kInvRamp = 1.0f / static_cast<float>(kXmRampFrames);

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

// The runs a mix is made of: the vector ones, or the scalar ones they are held to.
struct Runs {
  void (*constant)(XmVoice&, const XmSample&, float*, int32_t);
  void (*ramp)(XmVoice&, const XmSample&, float*, int32_t);
  bool wrap_within_runs;  // forward loops wrap inside a run instead of ending a pass
};

constexpr Runs kVectorRuns{xm_mix_constant_run, xm_mix_ramp_run, true};
constexpr Runs kScalarRuns{xm_mix_constant_run_scalar, xm_mix_ramp_run_scalar, false};

void mix_voice(XmVoice& v, float* out, int32_t count, const Runs& runs) {
  int32_t remaining = count;
  while (remaining > 0 && v.sample != nullptr) {
    const XmSample& s = *v.sample;
    if (v.position < 0) v.position = v.fraction = 0;
    const bool ramp = decide_ramp(v);
    const bool silent = v.left_target == 0 && v.right_target == 0;
    // A voice with both gains at 0 and no ramp adds nothing: where its loop allows, its
    // position moves on over the whole request at once.
    if (!ramp && silent && xm_skip_silent(v, s, remaining)) return;
    // Without a ramp nothing changes until the request ends but the loop's wraps, which
    // one run can take.
    if (!ramp && !silent && runs.wrap_within_runs && xm_wraps_within_run(v, s)) {
      xm_mix_loop_run(v, s, out, remaining);
      return;
    }
    int32_t n = remaining;
    bool boundary = false;
    const int64_t k = xm_frames_to_boundary(v, s, n);
    if (k >= 0) {
      n = static_cast<int32_t>(k);
      boundary = true;
    }
    if (ramp) {
      if (n > v.ramp_frames) {
        n = v.ramp_frames;
        boundary = false;
      }
      runs.ramp(v, s, out, n);
    } else {
      runs.constant(v, s, out, n);
    }
    out += 2 * n;
    remaining -= n;
    if (boundary) xm_cross_boundary(v, s);
  }
}

// A muted voice runs exactly as a heard one, ramps and loops included, into a scratch
// block that is thrown away: unmuted, it goes on where it would have been.
void mix_unheard(XmVoice& v, int32_t count, const Runs& runs) {
  alignas(16) thread_local float scratch[2 * kXmBlockFrames];
  for (int32_t done = 0; done < count && v.sample != nullptr;) {
    const int32_t n = count - done < kXmBlockFrames ? count - done : kXmBlockFrames;
    std::fill(scratch, scratch + 2 * n, 0.0f);
    mix_voice(v, scratch, n, runs);
    done += n;
  }
}

void mix_all(XmPlayer* player, float* destination, int32_t count, const Runs& runs) {
  if (count <= 0) return;
  for (XmVoice& v : player->voices) {
    if (v.sample == nullptr) continue;
    if (player->muted_channels >> (v.index % kXmMaxChannels) & 1) {
      mix_unheard(v, count, runs);
    } else {
      mix_voice(v, destination, count, runs);
    }
  }
}

}  // namespace

void xm_mix(XmPlayer* player, float* destination, int32_t count) {
  mix_all(player, destination, count, kVectorRuns);
}

void xm_mix_scalar(XmPlayer* player, float* destination, int32_t count) {
  mix_all(player, destination, count, kScalarRuns);
}

void xm_mix_channel(XmPlayer* player, int32_t channel, float* destination, int32_t count) {
  if (count <= 0 || channel < 0 || channel >= kXmMaxChannels) return;
  for (int32_t i = channel; i < kXmVoices; i += kXmMaxChannels) {
    XmVoice& v = player->voices[i];
    if (v.sample != nullptr) mix_voice(v, destination, count, kVectorRuns);
  }
}

void xm_apply_stereo(float* frames, int32_t count, int32_t percent) {
  if (percent == 100) return;
  const float k = static_cast<float>(percent) / 100.0f;
  for (int32_t i = 0; i < count; ++i) {
    const float mid = (frames[2 * i] + frames[2 * i + 1]) * 0.5f;
    const float side = (frames[2 * i] - frames[2 * i + 1]) * 0.5f * k;
    frames[2 * i] = mid + side;
    frames[2 * i + 1] = mid - side;
  }
}
