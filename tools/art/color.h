// Small colour and shaping helpers shared by the generators. Colours are float RGB
// in 0..1; they become bytes only when stored.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace art {

struct Rgb {
  float r = 0, g = 0, b = 0;
};

inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator*(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
inline Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }

// Colour from 0xRRGGBB, which is how the palettes below are easiest to read.
constexpr Rgb hex(std::uint32_t v) {
  return {float((v >> 16) & 255) / 255.f, float((v >> 8) & 255) / 255.f, float(v & 255) / 255.f};
}

inline float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
inline float mixf(float a, float b, float t) { return a + (b - a) * t; }
inline Rgb mix(Rgb a, Rgb b, float t) { return {mixf(a.r, b.r, t), mixf(a.g, b.g, t), mixf(a.b, b.b, t)}; }
inline float smoothstep(float e0, float e1, float x) {
  float t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3.f - 2.f * t);
}
inline std::uint8_t to_byte(float v) { return std::uint8_t(std::lround(clamp01(v) * 255.f)); }

inline void store_rgb(std::uint8_t* px, Rgb c) {
  px[0] = to_byte(c.r);
  px[1] = to_byte(c.g);
  px[2] = to_byte(c.b);
}

// A piecewise-linear colour ramp through (position, colour) stops in increasing order.
class Gradient {
 public:
  struct Stop {
    float at;
    Rgb colour;
  };
  Gradient(std::initializer_list<Stop> stops) : stops_(stops) {}

  Rgb operator()(float t) const {
    if (t <= stops_.front().at) return stops_.front().colour;
    for (std::size_t i = 1; i < stops_.size(); ++i) {
      if (t <= stops_[i].at) {
        const Stop& a = stops_[i - 1];
        const Stop& b = stops_[i];
        return mix(a.colour, b.colour, (t - a.at) / (b.at - a.at));
      }
    }
    return stops_.back().colour;
  }

 private:
  std::vector<Stop> stops_;
};

}  // namespace art
