// The steady part of a run sixteen frames at a time, on processors with AVX-512 (the
// foundation and the byte-and-word instructions): the operations of the eight-frame
// groups of xm_mix_runs_avx2.cpp on twice the lanes, so every output float gets the same
// roundings in the same order.
//
// Only for a step of at most four frames, where the sixteen frames read within 64
// sample frames from the first one's: one or two 64-byte loads and one word permute give
// all sixteen pairs (the eight-frame groups need two loads, two permutes and a blend for
// half as many at a step up to two, and eight loads beyond). Only the functions marked
// for AVX-512 use it, the processor is asked first, and Windows builds leave it out, as
// they do AVX2.
#include "music/xm_mix_voice.h"

#if KELVARON_MIX_WIDE_VECTORS
// GCC 12 warns inside its own AVX-512 headers: their intrinsics start from a deliberately
// undefined vector, which it takes for an uninitialised one.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif
#include <immintrin.h>

namespace {

constexpr float kFractionScale = 1.0f / 2147483648.0f;  // 2^-31

bool g_avx512_allowed = true;

#define KELVARON_AVX512 __attribute__((target("avx512f,avx512bw")))

// The pairs of sixteen frames from 64-byte loads at `base`: one load where the frames
// read within 32 sample frames (a step of at most two), two beyond (at most four).
template <bool kWide>
KELVARON_AVX512 inline __m512i sixteen_pairs(const int16_t* base, __m512i words) {
  if constexpr (kWide) {
    return _mm512_permutex2var_epi16(_mm512_loadu_si512(base), words, _mm512_loadu_si512(base + 32));
  } else {
    return _mm512_permutexvar_epi16(words, _mm512_loadu_si512(base));
  }
}

// The constants of a group's sixteen frames at a step, lane k for frame k: how many whole
// frames k steps reach past the first frame's position (as the word pair of
// sixteen_pairs: k0 | (k0 + 1) << 16), and the fraction those k steps add. A frame reads
// one frame further where adding that fraction to the first frame's carries past a
// whole frame, which shows as its own fraction ending up below the added one.
struct GroupSteps {
  KELVARON_AVX512 explicit GroupSteps(int64_t step) {
    // k steps for frames 0-7 and 8-15 in 64-bit lanes: their high halves, picked in frame
    // order, are the whole frames, their low halves the fractions.
    const __m512i near =
        _mm512_setr_epi64(0, step, 2 * step, 3 * step, 4 * step, 5 * step, 6 * step, 7 * step);
    const __m512i far = _mm512_add_epi64(near, _mm512_set1_epi64(8 * step));
    const __m512i high_halves = _mm512_setr_epi32(1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
    const __m512i low_halves = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
    const __m512i whole = _mm512_permutex2var_epi32(near, high_halves, far);
    fractions = _mm512_permutex2var_epi32(near, low_halves, far);
    words =
        _mm512_add_epi32(_mm512_add_epi32(_mm512_slli_epi32(whole, 16), whole), _mm512_set1_epi32(0x10000));
  }
  __m512i words;
  __m512i fractions;
};

// Where a group's gains come from: the voice's two gains, the same for every frame, or a
// ramp's own pair for each frame, laid out as the ramp runs lay them out (left and right
// of frame 0, then of frame 1, and so on).
struct SteadyGains {
  __m512 pairs;
  KELVARON_AVX512 __m512 first(int32_t) const { return pairs; }
  KELVARON_AVX512 __m512 second(int32_t) const { return pairs; }
  KELVARON_AVX512 __m512 first(int32_t, __mmask16) const { return pairs; }
  KELVARON_AVX512 __m512 second(int32_t, __mmask16) const { return pairs; }
};

struct RampGains {
  const float* pairs;
  KELVARON_AVX512 __m512 first(int32_t group) const { return _mm512_loadu_ps(pairs + 32 * group); }
  KELVARON_AVX512 __m512 second(int32_t group) const { return _mm512_loadu_ps(pairs + 32 * group + 16); }
  // The last group's, read no further than its frames.
  KELVARON_AVX512 __m512 first(int32_t group, __mmask16 m) const {
    return _mm512_maskz_loadu_ps(m, pairs + 32 * group);
  }
  KELVARON_AVX512 __m512 second(int32_t group, __mmask16 m) const {
    return _mm512_maskz_loadu_ps(m, pairs + 32 * group + 16);
  }
};

// One group's sixteen interpolated frames, s = S[i] + t (S[i + 1] - S[i]) as the
// four-frame groups compute it, lane for lane, from each frame's fraction and the first
// frame's integer part.
template <bool kWide>
KELVARON_AVX512 inline __m512 sixteen_frames(const int16_t* data, int64_t pos, __m512i fraction,
                                             const GroupSteps& steps) {
  const __mmask16 carried = _mm512_cmplt_epu32_mask(fraction, steps.fractions);
  const __m512i words = _mm512_mask_add_epi32(steps.words, carried, steps.words, _mm512_set1_epi32(0x10001));
  const __m512i pairs = sixteen_pairs<kWide>(data + static_cast<int32_t>(pos >> 32), words);
  const __m512 a = _mm512_cvtepi32_ps(_mm512_madd_epi16(pairs, _mm512_set1_epi32(0x00000001)));
  const __m512 d = _mm512_cvtepi32_ps(_mm512_madd_epi16(pairs, _mm512_set1_epi32(0x0001FFFF)));
  const __m512 t =
      _mm512_mul_ps(_mm512_cvtepi32_ps(_mm512_srli_epi32(fraction, 1)), _mm512_set1_ps(kFractionScale));
  return _mm512_add_ps(a, _mm512_mul_ps(t, d));
}

// Frames 0-7 and 8-15 of s, each twice (left, right), in frame order.
KELVARON_AVX512 inline __m512 first_eight(__m512 s) {
  return _mm512_permutexvar_ps(_mm512_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7), s);
}
KELVARON_AVX512 inline __m512 second_eight(__m512 s) {
  return _mm512_permutexvar_ps(_mm512_setr_epi32(8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15),
                               s);
}

// `frames` frames from `pos`: whole groups, then the frames left over as one more group
// whose lanes past them neither read the output nor write it.
template <bool kWide, class Gains>
KELVARON_AVX512 void mix_sixteens(const int16_t* data, int64_t pos, int64_t step, float* out, int32_t frames,
                                  const Gains& gains) {
  // Each frame's fraction in its own 32-bit lane, moved on modulo 2^32 (the positions'
  // low halves); the first frame's integer part in a scalar, and each frame's offset
  // from it from the carry test of GroupSteps.
  const GroupSteps steps(step);
  __m512i fraction =
      _mm512_add_epi32(_mm512_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(pos))), steps.fractions);
  const __m512i fraction_step = _mm512_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(16 * step)));
  const int32_t whole = frames / 16;
  int32_t k = 0;
  for (; k < whole; ++k, out += 32, pos += 16 * step) {
    const __m512 s = sixteen_frames<kWide>(data, pos, fraction, steps);
    _mm512_storeu_ps(out, _mm512_add_ps(_mm512_loadu_ps(out), _mm512_mul_ps(first_eight(s), gains.first(k))));
    _mm512_storeu_ps(
        out + 16, _mm512_add_ps(_mm512_loadu_ps(out + 16), _mm512_mul_ps(second_eight(s), gains.second(k))));
    fraction = _mm512_add_epi32(fraction, fraction_step);
  }
  const int32_t left_over = frames - 16 * whole;
  if (left_over == 0) return;
  // Two floats a frame: the masks of the first eight frames' floats and of the others'.
  const auto lo = static_cast<__mmask16>(left_over >= 8 ? 0xFFFF : (1u << (2 * left_over)) - 1);
  const auto hi = static_cast<__mmask16>(left_over <= 8 ? 0 : (1u << (2 * (left_over - 8))) - 1);
  const __m512 s = sixteen_frames<kWide>(data, pos, fraction, steps);
  _mm512_mask_storeu_ps(
      out, lo,
      _mm512_add_ps(_mm512_maskz_loadu_ps(lo, out), _mm512_mul_ps(first_eight(s), gains.first(k, lo))));
  _mm512_mask_storeu_ps(out + 16, hi,
                        _mm512_add_ps(_mm512_maskz_loadu_ps(hi, out + 16),
                                      _mm512_mul_ps(second_eight(s), gains.second(k, hi))));
}

}  // namespace

bool xm_mix_avx512_usable() {
  static const bool present = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
  return g_avx512_allowed && present;
}

void xm_mix_allow_avx512(bool allowed) { g_avx512_allowed = allowed; }

namespace {

// Each group reads 32 or 64 frames from its first frame's: mixes all `frames` when every
// group, the last one included, starts that far or more before the end of the data;
// otherwise the whole groups that do. Returns the frames mixed.
template <class Gains>
KELVARON_AVX512 int32_t mix_within(const int16_t* data, size_t size, int64_t pos, int64_t step, float* out,
                                   int32_t frames, const Gains& gains) {
  const bool wide = step > 2 * kXmFixedOne;
  const int64_t limit = (static_cast<int64_t>(size) - (wide ? 63 : 31)) * kXmFixedOne;
  if (frames <= 0 || step < 0 || step > 4 * kXmFixedOne || pos >= limit) return 0;
  const int32_t groups = (frames + 15) / 16;
  int32_t n = frames;
  if (pos + 16 * step * (groups - 1) >= limit) {  // rare: a division only here
    const int64_t near = xm_div_ceil(limit - pos, 16 * step);
    n = 16 * static_cast<int32_t>(near < groups - 1 ? near : groups - 1);
  }
  if (wide) {
    mix_sixteens<true>(data, pos, step, out, n, gains);
  } else {
    mix_sixteens<false>(data, pos, step, out, n, gains);
  }
  return n;
}

}  // namespace

KELVARON_AVX512 int32_t xm_mix_frames_avx512(const int16_t* data, size_t size, int64_t pos, int64_t step,
                                             float* out, int32_t frames, float left, float right) {
  const SteadyGains gains{
      _mm512_castpd_ps(_mm512_broadcastsd_pd(_mm_castps_pd(_mm_setr_ps(left, right, 0.0f, 0.0f))))};
  return mix_within(data, size, pos, step, out, frames, gains);
}

int32_t xm_mix_ramp_frames_avx512(const int16_t* data, size_t size, int64_t pos, int64_t step, float* out,
                                  int32_t frames, const float* gains) {
  return mix_within(data, size, pos, step, out, frames, RampGains{gains});
}

#else

bool xm_mix_avx512_usable() { return false; }

void xm_mix_allow_avx512(bool) {}

int32_t xm_mix_frames_avx512(const int16_t*, size_t, int64_t, int64_t, float*, int32_t, float, float) {
  return 0;
}

int32_t xm_mix_ramp_frames_avx512(const int16_t*, size_t, int64_t, int64_t, float*, int32_t, const float*) {
  return 0;
}

#endif
