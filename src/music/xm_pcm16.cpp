// The 16-bit conversion, eight samples at a time (sixteen with AVX2, where the mixer
// may use it). The float is clipped to the 16-bit range before it is converted, so the
// conversion never overflows; it rounds in the default mode, to nearest with ties to
// even, and a NaN gives 0.
#include <emmintrin.h>  // SSE2: the baseline of every build

#include <cmath>  // std::nearbyint

#include "music/xm_mix_voice.h"  // xm_mix_avx2_usable, KELVARON_MIX_WIDE_VECTORS
#include "music/xm_mixer.h"

#if KELVARON_MIX_WIDE_VECTORS
#include <immintrin.h>
#endif

namespace {

int16_t to_pcm16(float f) {
  if (!(f == f)) return 0;
  const float r = std::nearbyint(f);  // ties to even in the default rounding mode
  if (r >= 32767.0f) return 32767;
  if (r <= -32768.0f) return -32768;
  return static_cast<int16_t>(r);
}

// Clipping before rounding gives the same result as after: both limits are integers.
__m128i to_int32(__m128 f, __m128 lo, __m128 hi) {
  const __m128 ordered = _mm_cmpord_ps(f, f);  // all ones but where f is NaN
  const __m128 clipped = _mm_min_ps(_mm_max_ps(f, lo), hi);
  return _mm_cvtps_epi32(_mm_and_ps(clipped, ordered));
}

#if KELVARON_MIX_WIDE_VECTORS
__attribute__((target("avx2"))) __m256i to_int32_avx2(__m256 f, __m256 lo, __m256 hi) {
  const __m256 ordered = _mm256_cmp_ps(f, f, _CMP_ORD_Q);
  const __m256 clipped = _mm256_min_ps(_mm256_max_ps(f, lo), hi);
  return _mm256_cvtps_epi32(_mm256_and_ps(clipped, ordered));
}

// The samples in groups of sixteen; returns how many it converted.
__attribute__((target("avx2"))) int32_t convert_avx2(int16_t* destination, const float* source, int32_t count) {
  const __m256 lo = _mm256_set1_ps(-32768.0f);
  const __m256 hi = _mm256_set1_ps(32767.0f);
  int32_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m256i a = to_int32_avx2(_mm256_loadu_ps(source + i), lo, hi);
    const __m256i b = to_int32_avx2(_mm256_loadu_ps(source + i + 8), lo, hi);
    // The pack works within each 128-bit half (a0-3 b0-3 | a4-7 b4-7): put it in order.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi32(a, b), _MM_SHUFFLE(3, 1, 2, 0));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + i), packed);
  }
  return i;
}
#else
int32_t convert_avx2(int16_t*, const float*, int32_t) { return 0; }
#endif

}  // namespace

void xm_float_to_pcm16(int16_t* destination, const float* source, int32_t frames) {
  if (destination == nullptr || source == nullptr || frames <= 0) return;
  const int32_t count = 2 * frames;
  const __m128 lo = _mm_set1_ps(-32768.0f);
  const __m128 hi = _mm_set1_ps(32767.0f);
  int32_t i = xm_mix_avx2_usable() ? convert_avx2(destination, source, count) : 0;
  for (; i + 8 <= count; i += 8) {
    const __m128i a = to_int32(_mm_loadu_ps(source + i), lo, hi);
    const __m128i b = to_int32(_mm_loadu_ps(source + i + 4), lo, hi);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i), _mm_packs_epi32(a, b));
  }
  for (; i < count; ++i) destination[i] = to_pcm16(source[i]);
}
