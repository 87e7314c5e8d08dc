// The 16-bit conversion, four samples at a time. The float is clipped to the 16-bit
// range before it is converted, so the conversion never overflows; it rounds in the
// default mode, to nearest with ties to even, and a NaN gives 0.
#include <emmintrin.h>  // SSE2: the baseline of every build

#include <cmath>  // std::nearbyint

#include "music/xm_mixer.h"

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

}  // namespace

void xm_float_to_pcm16(int16_t* destination, const float* source, int32_t frames) {
  if (destination == nullptr || source == nullptr || frames <= 0) return;
  const int32_t count = 2 * frames;
  const __m128 lo = _mm_set1_ps(-32768.0f);
  const __m128 hi = _mm_set1_ps(32767.0f);
  int32_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m128i a = to_int32(_mm_loadu_ps(source + i), lo, hi);
    const __m128i b = to_int32(_mm_loadu_ps(source + i + 4), lo, hi);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i), _mm_packs_epi32(a, b));
  }
  for (; i < count; ++i) destination[i] = to_pcm16(source[i]);
}
