// Deterministic noise: gradient-noise fractals (three-dimensional, so that anything
// sampled on a sphere has no seam), versions that tile a square, and a counter-based
// random source. Nothing here reads the clock or global state.
#pragma once
#include <cstdint>

namespace art {

struct Vec3f {
  float x = 0, y = 0, z = 0;
};
inline Vec3f operator*(Vec3f v, float k) { return {v.x * k, v.y * k, v.z * k}; }
inline Vec3f operator+(Vec3f a, Vec3f b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3f operator-(Vec3f a, Vec3f b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline float dot(Vec3f a, Vec3f b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3f normalize(Vec3f v);

// Gradient noise in about -1..1; `seed` picks one of 256 unrelated variations.
float noise3(Vec3f p, int seed);

// Sum of `octaves` noise layers, each at twice the frequency and `gain` times the
// amplitude of the previous one, normalised back to about -1..1.
float fbm3(Vec3f p, int octaves, int seed, float gain = 0.5f);

// As fbm3, with each layer folded (1 - |n|) into sharp ridges; about 0..1.
float ridged3(Vec3f p, int octaves, int seed, float gain = 0.5f);

// fbm over the unit square that repeats with period 1 in x and y. `base` is the
// number of noise cells across the square at the first octave (a power of two).
float tiled_fbm2(float x, float y, int base, int octaves, int seed, float gain = 0.5f);

// Counter-based random numbers (SplitMix64): the same seed always gives the same
// sequence, and there is no hidden state to leak between generators.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  float uniform();                    // 0 <= u < 1
  float uniform(float lo, float hi);  // lo <= u < hi
  Vec3f on_sphere();                  // a uniformly distributed unit vector

 private:
  std::uint64_t state_;
};

}  // namespace art
