// The three-float vector and its helpers, plus single-precision math helpers.
#pragma once

// x, y, z tightly packed: an array of Vec3 is a GL vertex or normal array as it
// stands. Declaring one sets nothing; heap blocks of them start zeroed.
struct Vec3 {
  float x;
  float y;
  float z;
};
static_assert(sizeof(Vec3) == 12);

// A texture coordinate, tightly packed likewise.
struct Vec2 {
  float u;
  float v;
};
static_assert(sizeof(Vec2) == 8);

void set_vec3(Vec3* v, float x, float y, float z);
void copy_vec3(Vec3* destination, const Vec3& source);
// out = a + (b - a) * t per component; t is not clamped, so it extrapolates.
// `out` may be `a` or `b`.
void lerp_vec3(const Vec3& a, const Vec3& b, Vec3* out, float t);

// Computed in double precision and rounded to float.
float sin_f(float x);
float sqrt_f(float x);
