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
        scale(_mm256_set1_ps(kFractionScale)),
        first_four(_mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3)),
        last_four(_mm256_setr_epi32(4, 4, 5, 5, 6, 6, 7, 7)) {}

  __attribute__((target("avx2"), always_inline)) inline __m256 frames(__m256i pairs, __m256i fraction) const {
    const __m256 a = _mm256_cvtepi32_ps(_mm256_madd_epi16(pairs, take_first));
    const __m256 d = _mm256_cvtepi32_ps(_mm256_madd_epi16(pairs, difference));
    const __m256 t = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_srli_epi32(fraction, 1)), scale);
    return _mm256_add_ps(a, _mm256_mul_ps(t, d));
  }

  __attribute__((target("avx2"), always_inline)) inline void add(float* out, __m256i pairs,
                                                                 __m256i fraction) const {
    const __m256 s = frames(pairs, fraction);
    // s0 s0 s1 s1 s2 s2 s3 s3 and s4 s4 .. s7 s7, each frame for its left and right.
    const __m256 first = _mm256_permutevar8x32_ps(s, first_four);
    const __m256 second = _mm256_permutevar8x32_ps(s, last_four);
    _mm256_storeu_ps(out, _mm256_add_ps(_mm256_loadu_ps(out), _mm256_mul_ps(first, gains)));
    _mm256_storeu_ps(out + 8, _mm256_add_ps(_mm256_loadu_ps(out + 8), _mm256_mul_ps(second, gains)));
  }

  // The first `count` frames of an octet (1..7): the floats past them are neither read
  // nor written.
  __attribute__((target("avx2"), always_inline)) inline void add_first(float* out, __m256i pairs,
                                                                       __m256i fraction,
                                                                       int32_t count) const {
    const __m256 s = frames(pairs, fraction);
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i lo = _mm256_cmpgt_epi32(_mm256_set1_epi32(2 * count), lane);
    const __m256i hi = _mm256_cmpgt_epi32(_mm256_set1_epi32(2 * count - 8), lane);
    const __m256 first = _mm256_mul_ps(_mm256_permutevar8x32_ps(s, first_four), gains);
    const __m256 second = _mm256_mul_ps(_mm256_permutevar8x32_ps(s, last_four), gains);
    _mm256_maskstore_ps(out, lo, _mm256_add_ps(_mm256_maskload_ps(out, lo), first));
    _mm256_maskstore_ps(out + 8, hi, _mm256_add_ps(_mm256_maskload_ps(out + 8, hi), second));
  }

  __m256 gains;
  __m256i take_first;
  __m256i difference;
  __m256 scale;
  __m256i first_four;
  __m256i last_four;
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
//
// Each frame's fraction is kept in its own lane (the positions' low halves, moved on
// modulo 2^32), the first frame's integer part in a scalar. Frame k lies k steps' whole
// frames after the first, and one more where adding those steps' fraction to the first
// frame's carried past a whole frame: where its own fraction ended up below the added
// one.
__attribute__((target("avx2"))) void mix_octets_near(const int16_t* data, int64_t pos, int64_t step,
                                                     float* out, int32_t frames, const Octet& octet) {
  int32_t whole_of[8];
  uint32_t fraction_of[8];
  for (int32_t k = 0; k < 8; ++k) {
    whole_of[k] = static_cast<int32_t>((k * step) >> 32);
    fraction_of[k] = static_cast<uint32_t>(k * step);
  }
  const __m256i sign = _mm256_set1_epi32(INT32_MIN);  // unsigned order from the signed compare
  const __m256i whole = _mm256_setr_epi32(whole_of[0], whole_of[1], whole_of[2], whole_of[3], whole_of[4],
                                          whole_of[5], whole_of[6], whole_of[7]);
  const __m256i added = _mm256_xor_si256(
      _mm256_setr_epi32(static_cast<int32_t>(fraction_of[0]), static_cast<int32_t>(fraction_of[1]),
                        static_cast<int32_t>(fraction_of[2]), static_cast<int32_t>(fraction_of[3]),
                        static_cast<int32_t>(fraction_of[4]), static_cast<int32_t>(fraction_of[5]),
                        static_cast<int32_t>(fraction_of[6]), static_cast<int32_t>(fraction_of[7])),
      sign);
  __m256i fraction = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(pos))),
                                      _mm256_xor_si256(added, sign));
  const __m256i fraction_step = _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(8 * step)));
  for (int32_t done = 0; done < frames; done += 8, out += 16, pos += 8 * step) {
    const __m256i carried = _mm256_cmpgt_epi32(added, _mm256_xor_si256(fraction, sign));  // -1 where carried
    const __m256i offset = _mm256_sub_epi32(whole, carried);
    const int16_t* base = data + static_cast<int32_t>(pos >> 32);
    const __m256i pick = _mm256_srli_epi32(offset, 1);
    const __m256i even =
        _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(base)), pick);
    const __m256i odd =
        _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + 1)), pick);
    const __m256i pairs = _mm256_castps_si256(_mm256_blendv_ps(
        _mm256_castsi256_ps(even), _mm256_castsi256_ps(odd), _mm256_castsi256_ps(_mm256_slli_epi32(offset, 31))));
    if (frames - done >= 8) {
      octet.add(out, pairs, fraction);
    } else {
      octet.add_first(out, pairs, fraction, frames - done);
    }
    fraction = _mm256_add_epi32(fraction, fraction_step);
  }
}

}  // namespace

bool xm_mix_avx2_usable() { return g_avx2_allowed && __builtin_cpu_supports("avx2"); }

void xm_mix_allow_avx2(bool allowed) { g_avx2_allowed = allowed; }

int32_t xm_mix_frames_avx2(const int16_t* data, size_t size, int64_t pos, int64_t step, float* out,
                           int32_t frames, float left, float right) {
  if (frames <= 0) return 0;
  const Octet octet(left, right);
  int32_t done = 0;
  if (step >= 0 && step <= 2 * kXmFixedOne) {
    // The near way reads 17 frames from each octet's first, so it takes the octets that
    // start 17 frames or more before the end of the data: all the frames when the last
    // octet, whole or not, does; the whole octets before the data's end otherwise.
    const int64_t limit = (static_cast<int64_t>(size) - 16) * kXmFixedOne;
    const int32_t octets = (frames + 7) / 8;
    if (pos + 8 * step * (octets - 1) < limit) {  // most runs, without a division
      done = frames;
    } else if (pos < limit) {
      const int64_t near = xm_div_ceil(limit - pos, 8 * step);
      done = 8 * static_cast<int32_t>(near < octets - 1 ? near : octets - 1);
    }
    if (done > 0) mix_octets_near(data, pos, step, out, done, octet);
  }
  const int32_t octets = (frames - done) / 8;
  mix_octets_apart(data, pos + done * step, step, out + 2 * done, octets, octet);
  return done + 8 * octets;
}

#else

bool xm_mix_avx2_usable() { return false; }

void xm_mix_allow_avx2(bool) {}

int32_t xm_mix_frames_avx2(const int16_t*, size_t, int64_t, int64_t, float*, int32_t, float, float) {
  return 0;
}

#endif
