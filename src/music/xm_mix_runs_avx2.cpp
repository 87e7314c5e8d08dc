// The steady part of a run (constant gains, no boundary) eight frames at a time, on
// processors with AVX2: the same operations as the four-frame SSE2 groups of
// xm_mix_runs.cpp on twice the lanes, so every output float gets the same roundings in
// the same order.
//
// Only the functions marked for AVX2 use it; the build's baseline stays SSE2, and the
// processor is asked before they run. Windows builds leave them out: their compilers do
// not keep the stack aligned for spilled 32-byte registers.
#include "music/xm_mix_voice.h"

#if KELVARON_MIX_WIDE_VECTORS
#include <immintrin.h>

#include <cstring>  // std::memcpy

namespace {

constexpr float kFractionScale = 1.0f / 2147483648.0f;  // 2^-31

bool g_avx2_allowed = true;

// S[i] and S[i + 1] in one 32-bit load, S[i] in the low half (little-endian).
__attribute__((target("avx2"), always_inline)) inline __m128i pair_at(const int16_t* data, int64_t pos) {
  int32_t pair;
  std::memcpy(&pair, data + static_cast<int32_t>(pos >> 32), sizeof pair);
  return _mm_cvtsi32_si128(pair);
}

// The pairs of four frames from `pos` on.
__attribute__((target("avx2"), always_inline)) inline __m128i four_pairs(const int16_t* data, int64_t pos,
                                                                         int64_t step) {
  const __m128i x0 = pair_at(data, pos);
  const __m128i x1 = pair_at(data, pos + step);
  const __m128i x2 = pair_at(data, pos + 2 * step);
  const __m128i x3 = pair_at(data, pos + 3 * step);
  return _mm_unpacklo_epi64(_mm_unpacklo_epi32(x0, x1), _mm_unpacklo_epi32(x2, x3));
}

// s = S[i] + t (S[i + 1] - S[i]) for eight frames, then added to the output times the
// gains: the operations of the four-frame groups, lane for lane.
struct Octet {
  __attribute__((target("avx2"))) Octet(float left, float right)
      : gains(_mm256_setr_ps(left, right, left, right, left, right, left, right)),
        take_first(_mm256_set1_epi32(0x00000001)),
        difference(_mm256_set1_epi32(0x0001FFFF)),
        scale(_mm256_set1_ps(kFractionScale)) {}

  __attribute__((target("avx2"), always_inline)) inline void add(float* out, __m256i pairs,
                                                                  __m256i fraction) const {
    const __m256 a = _mm256_cvtepi32_ps(_mm256_madd_epi16(pairs, take_first));
    const __m256 d = _mm256_cvtepi32_ps(_mm256_madd_epi16(pairs, difference));
    const __m256 t = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_srli_epi32(fraction, 1)), scale);
    const __m256 s = _mm256_add_ps(a, _mm256_mul_ps(t, d));
    // s0 s0 s1 s1 | s4 s4 s5 s5 and s2 s2 s3 s3 | s6 s6 s7 s7, put back in frame order.
    const __m256 lo = _mm256_unpacklo_ps(s, s);
    const __m256 hi = _mm256_unpackhi_ps(s, s);
    const __m256 first = _mm256_permute2f128_ps(lo, hi, 0x20);
    const __m256 second = _mm256_permute2f128_ps(lo, hi, 0x31);
    _mm256_storeu_ps(out, _mm256_add_ps(_mm256_loadu_ps(out), _mm256_mul_ps(first, gains)));
    _mm256_storeu_ps(out + 8, _mm256_add_ps(_mm256_loadu_ps(out + 8), _mm256_mul_ps(second, gains)));
  }

  __m256 gains;
  __m256i take_first;
  __m256i difference;
  __m256 scale;
};

// Any step: one load per frame (a gather instruction is slower than these eight loads).
__attribute__((target("avx2"))) void mix_octets_apart(const int16_t* data, int64_t pos, int64_t step, float* out,
                                                      int32_t octets, const Octet& octet) {
  const auto f = static_cast<uint32_t>(pos);
  const auto df = static_cast<uint32_t>(step);
  __m256i fraction = _mm256_setr_epi32(
      static_cast<int32_t>(f), static_cast<int32_t>(f + df), static_cast<int32_t>(f + 2 * df),
      static_cast<int32_t>(f + 3 * df), static_cast<int32_t>(f + 4 * df), static_cast<int32_t>(f + 5 * df),
      static_cast<int32_t>(f + 6 * df), static_cast<int32_t>(f + 7 * df));
  const __m256i fraction_step = _mm256_set1_epi32(static_cast<int32_t>(8 * df));
  for (int32_t k = 0; k < octets; ++k, out += 16, pos += 8 * step) {
    const __m256i pairs = _mm256_inserti128_si256(_mm256_castsi128_si256(four_pairs(data, pos, step)),
                                                  four_pairs(data, pos + 4 * step, step), 1);
    octet.add(out, pairs, fraction);
    fraction = _mm256_add_epi32(fraction, fraction_step);
  }
}

// A step from 0 to 2 frames: the eight frames read within S[i0] .. S[i0 + 16], i0 the
// first frame's, so two loads and two permutes give all their pairs: the pairs that
// start an even number of frames after i0 come from the load at i0, the others from the
// load at i0 + 1.
__attribute__((target("avx2"))) void mix_octets_near(const int16_t* data, int64_t pos, int64_t step, float* out,
                                                     int32_t octets, const Octet& octet) {
  // Positions in 64-bit lanes, frames 0, 1, 4, 5 and 2, 3, 6, 7: one shuffle of their
  // high halves gives the eight integer parts in frame order, one of their low halves
  // the eight fractions.
  __m256i pa = _mm256_setr_epi64x(pos, pos + step, pos + 4 * step, pos + 5 * step);
  __m256i pb = _mm256_setr_epi64x(pos + 2 * step, pos + 3 * step, pos + 6 * step, pos + 7 * step);
  const __m256i position_step = _mm256_set1_epi64x(8 * step);
  for (int32_t k = 0; k < octets; ++k, out += 16) {
    const __m256 a = _mm256_castsi256_ps(pa);
    const __m256 b = _mm256_castsi256_ps(pb);
    const __m256i index = _mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
    const __m256i fraction = _mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
    const __m128i first = _mm256_castsi256_si128(index);
    const int16_t* base = data + _mm_cvtsi128_si32(first);
    const __m256i offset = _mm256_sub_epi32(index, _mm256_broadcastd_epi32(first));
    const __m256i pick = _mm256_srli_epi32(offset, 1);
    const __m256i even =
        _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(base)), pick);
    const __m256i odd =
        _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + 1)), pick);
    const __m256i pairs = _mm256_castps_si256(_mm256_blendv_ps(
        _mm256_castsi256_ps(even), _mm256_castsi256_ps(odd), _mm256_castsi256_ps(_mm256_slli_epi32(offset, 31))));
    octet.add(out, pairs, fraction);
    pa = _mm256_add_epi64(pa, position_step);
    pb = _mm256_add_epi64(pb, position_step);
  }
}

}  // namespace

bool xm_mix_avx2_usable() { return g_avx2_allowed && __builtin_cpu_supports("avx2"); }

void xm_mix_allow_avx2(bool allowed) { g_avx2_allowed = allowed; }

void xm_mix_octets_avx2(const int16_t* data, size_t size, int64_t pos, int64_t step, float* out, int32_t octets,
                        float left, float right) {
  const Octet octet(left, right);
  if (step >= 0 && step <= 2 * kXmFixedOne) {
    // The near way reads 17 frames from each octet's first, so it takes the octets that
    // start 17 frames or more before the end of the data; the loads take the rest.
    const int64_t limit = (static_cast<int64_t>(size) - 16) * kXmFixedOne;
    int64_t near = 0;
    if (pos < limit) {
      const bool all = pos + 8 * step * (octets - 1) < limit;  // most runs, without a division
      near = all || step == 0 ? octets : xm_div_ceil(limit - pos, 8 * step);
    }
    const auto n = static_cast<int32_t>(near < octets ? near : octets);
    mix_octets_near(data, pos, step, out, n, octet);
    pos += 8 * int64_t{n} * step;
    out += 16 * n;
    octets -= n;
  }
  mix_octets_apart(data, pos, step, out, octets, octet);
}

#else

bool xm_mix_avx2_usable() { return false; }

void xm_mix_allow_avx2(bool) {}

void xm_mix_octets_avx2(const int16_t*, size_t, int64_t, int64_t, float*, int32_t, float, float) {}

#endif
