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
    alignas(64) int32_t words_of[16];
    alignas(64) int32_t fractions_of[16];
    for (int32_t k = 0; k < 16; ++k) {
      const int64_t reach = k * step;
      words_of[k] = static_cast<int32_t>((reach >> 32) * 0x10001 + 0x10000);
      fractions_of[k] = static_cast<int32_t>(static_cast<uint32_t>(reach));
    }
    words = _mm512_load_si512(words_of);
    fractions = _mm512_load_si512(fractions_of);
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
};

struct RampGains {
  const float* pairs;
  KELVARON_AVX512 __m512 first(int32_t group) const { return _mm512_loadu_ps(pairs + 32 * group); }
  KELVARON_AVX512 __m512 second(int32_t group) const { return _mm512_loadu_ps(pairs + 32 * group + 16); }
};

template <bool kWide, class Gains>
KELVARON_AVX512 void mix_sixteens(const int16_t* data, int64_t pos, int64_t step, float* out, int32_t sixteens,
                                  const Gains& gains) {
  // Each frame's fraction in its own 32-bit lane, moved on modulo 2^32 (the positions'
  // low halves); the first frame's integer part in a scalar, and each frame's offset
  // from it from the carry test of GroupSteps.
  const GroupSteps steps(step);
  __m512i fraction = _mm512_add_epi32(_mm512_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(pos))),
                                      steps.fractions);
  const __m512i fraction_step = _mm512_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(16 * step)));
  const __m512i one_further = _mm512_set1_epi32(0x10001);
  const __m512i first_half = _mm512_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7);
  const __m512i second_half = _mm512_setr_epi32(8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15);
  const __m512i take_first = _mm512_set1_epi32(0x00000001);
  const __m512i difference = _mm512_set1_epi32(0x0001FFFF);
  const __m512 scale = _mm512_set1_ps(kFractionScale);
  for (int32_t k = 0; k < sixteens; ++k, out += 32, pos += 16 * step) {
    const __mmask16 carried = _mm512_cmplt_epu32_mask(fraction, steps.fractions);
    const __m512i words = _mm512_mask_add_epi32(steps.words, carried, steps.words, one_further);
    const __m512i pairs = sixteen_pairs<kWide>(data + static_cast<int32_t>(pos >> 32), words);
    const __m512 a = _mm512_cvtepi32_ps(_mm512_madd_epi16(pairs, take_first));
    const __m512 d = _mm512_cvtepi32_ps(_mm512_madd_epi16(pairs, difference));
    const __m512 t = _mm512_mul_ps(_mm512_cvtepi32_ps(_mm512_srli_epi32(fraction, 1)), scale);
    const __m512 s = _mm512_add_ps(a, _mm512_mul_ps(t, d));
    const __m512 lo = _mm512_permutexvar_ps(first_half, s);
    const __m512 hi = _mm512_permutexvar_ps(second_half, s);
    _mm512_storeu_ps(out, _mm512_add_ps(_mm512_loadu_ps(out), _mm512_mul_ps(lo, gains.first(k))));
    _mm512_storeu_ps(out + 16, _mm512_add_ps(_mm512_loadu_ps(out + 16), _mm512_mul_ps(hi, gains.second(k))));
    fraction = _mm512_add_epi32(fraction, fraction_step);
  }
}

}  // namespace

bool xm_mix_avx512_usable() {
  static const bool present = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
  return g_avx512_allowed && present;
}

void xm_mix_allow_avx512(bool allowed) { g_avx512_allowed = allowed; }

namespace {

// Each group reads 32 or 64 frames from its first frame's: mixes the groups that start
// that far or more before the end of the data, and returns how many.
template <class Gains>
KELVARON_AVX512 int32_t mix_within(const int16_t* data, size_t size, int64_t pos, int64_t step, float* out,
                                   int32_t sixteens, const Gains& gains) {
  const bool wide = step > 2 * kXmFixedOne;
  const int64_t limit = (static_cast<int64_t>(size) - (wide ? 63 : 31)) * kXmFixedOne;
  if (sixteens <= 0 || step < 0 || step > 4 * kXmFixedOne || pos >= limit) return 0;
  const bool all = pos + 16 * step * (sixteens - 1) < limit;
  const int64_t near = all || step == 0 ? sixteens : xm_div_ceil(limit - pos, 16 * step);
  const auto n = static_cast<int32_t>(near < sixteens ? near : sixteens);
  if (wide) {
    mix_sixteens<true>(data, pos, step, out, n, gains);
  } else {
    mix_sixteens<false>(data, pos, step, out, n, gains);
  }
  return n;
}

}  // namespace

KELVARON_AVX512 int32_t xm_mix_sixteens_avx512(const int16_t* data, size_t size, int64_t pos, int64_t step,
                                               float* out, int32_t sixteens, float left, float right) {
  const SteadyGains gains{
      _mm512_castpd_ps(_mm512_broadcastsd_pd(_mm_castps_pd(_mm_setr_ps(left, right, 0.0f, 0.0f))))};
  return mix_within(data, size, pos, step, out, sixteens, gains);
}

int32_t xm_mix_ramp_sixteens_avx512(const int16_t* data, size_t size, int64_t pos, int64_t step, float* out,
                                    int32_t sixteens, const float* gains) {
  return mix_within(data, size, pos, step, out, sixteens, RampGains{gains});
}

#else

bool xm_mix_avx512_usable() { return false; }

void xm_mix_allow_avx512(bool) {}

int32_t xm_mix_sixteens_avx512(const int16_t*, size_t, int64_t, int64_t, float*, int32_t, float, float) { return 0; }

int32_t xm_mix_ramp_sixteens_avx512(const int16_t*, size_t, int64_t, int64_t, float*, int32_t, const float*) {
  return 0;
}

#endif
