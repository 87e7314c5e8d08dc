/*
 * Implements the noise helpers declared in noise.h: fbm3, ridged3 and tiled_fbm2 each sum octaves
 * of seeded stb_perlin noise, doubling the frequency and multiplying the amplitude by gain each
 * time, then divide by the summed amplitudes; Random advances a SplitMix64 counter and derives
 * floats and sphere directions from it.
 */
#include "noise.h"

#include <stb_perlin.h>

#include <algorithm>
#include <cmath>

namespace art {

Vec3f normalize(Vec3f v) {
  float len = std::sqrt(dot(v, v));
  // A zero-length vector comes back unchanged instead of dividing by zero.
  return len > 0 ? v * (1.f / len) : v;
}

float noise3(Vec3f p, int seed) { return stb_perlin_noise3_seed(p.x, p.y, p.z, 0, 0, 0, seed); }

float fbm3(Vec3f p, int octaves, int seed, float gain) {
  float sum = 0, amplitude = 1, total = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amplitude * noise3(p, seed + i);
    total += amplitude;
    amplitude *= gain;
    p = p * 2.f;
  }
  // Dividing by total keeps the result near -1..1; with gain 0.5 and three octaves, total is 1 +
  // 0.5 + 0.25 = 1.75. Octaves must be at least one, or this is 0/0.
  return sum / total;
}

float ridged3(Vec3f p, int octaves, int seed, float gain) {
  float sum = 0, amplitude = 1, total = 0;
  for (int i = 0; i < octaves; ++i) {
    // Folding and squaring turns the zero crossings of the noise into sharp crests.
    float n = 1.f - std::fabs(noise3(p, seed + i));
    sum += amplitude * n * n;
    total += amplitude;
    amplitude *= gain;
    p = p * 2.f;
  }
  return sum / total;
}

float tiled_fbm2(float x, float y, int base, int octaves, int seed, float gain) {
  float sum = 0, amplitude = 1, total = 0;
  int period = base;
  for (int i = 0; i < octaves; ++i) {
    // The lattice repeats every `period` cells, which is exactly one unit square.
    float n = stb_perlin_noise3_seed(x * float(period), y * float(period), 0.5f, period, period, 0, seed + i);
    sum += amplitude * n;
    total += amplitude;
    amplitude *= gain;
    // Doubling the period with the frequency keeps each octave's wrap at exactly one unit square.
    period *= 2;
  }
  return sum / total;
}

std::uint64_t Random::next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The top 24 bits times 2^-24 give a multiple of 1/16777216 that is always below 1.
float Random::uniform() { return float(next() >> 40) * (1.f / 16777216.f); }

float Random::uniform(float lo, float hi) { return lo + (hi - lo) * uniform(); }

Vec3f Random::on_sphere() {
  float z = uniform(-1.f, 1.f);
  float a = uniform(0.f, 6.2831853f);
  // max stops rounding from making the root negative near the poles; uniform z with a uniform
  // angle spreads points evenly.
  float r = std::sqrt(std::max(0.f, 1.f - z * z));
  return {r * std::cos(a), z, r * std::sin(a)};
}

}  // namespace art
