// Each body gets a small painter: a palette, a few noise fields sampled on the unit
// sphere and, where the body calls for them, craters, polar caps or a storm.
#include "planets.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "color.h"
#include "craters.h"
#include "noise.h"
#include "sphere_map.h"

namespace art {
namespace {

constexpr int N = kPlanetMapSize;

Vec3f stretch(Vec3f d, float across, float along_y) { return {d.x * across, d.y * along_y, d.z * across}; }

// 149: small, airless and brown: mottled rock, dense craters, light and dark specks.
Image rocky_brown() {
  const auto craters = make_craters(149, 700, 0.012f, 0.2f);
  const Gradient rock{
      {0.f, hex(0x3b2c20)}, {0.45f, hex(0x6e5540)}, {0.75f, hex(0x947a5e)}, {1.f, hex(0xb79d80)}};
  return sphere_map(N, N, [&](const SpherePoint& p) {
    float base = 0.5f + 0.55f * fbm3(p.dir * 3.f, 6, 11);
    float relief = 0.7f * crater_relief(craters, p.dir);
    float speck = noise3(p.dir * 60.f, 13);
    float flecks = 0.24f * smoothstep(0.3f, 0.5f, speck) - 0.24f * smoothstep(0.3f, 0.5f, -speck);
    return rock(clamp01(base + relief + flecks));
  });
}

// 146: a pale grey, heavily cratered moon.
Image grey_moon() {
  const auto craters = make_craters(146, 420, 0.015f, 0.26f);
  const Gradient dust{
      {0.f, hex(0x2e2e33)}, {0.4f, hex(0x6a6a70)}, {0.7f, hex(0x9b9a9c)}, {1.f, hex(0xd4d2cf)}};
  return sphere_map(N, N, [&](const SpherePoint& p) {
    float maria = smoothstep(0.05f, 0.25f, fbm3(p.dir * 1.4f, 4, 21));
    float base = 0.62f - 0.22f * maria + 0.18f * fbm3(p.dir * 6.f, 5, 25);
    return dust(clamp01(base + 0.75f * crater_relief(craters, p.dir)));
  });
}

// 145: thick orange-brown cloud deck, smeared into soft latitude bands and swirls.
Image cloudy_orange() {
  const Gradient cloud{{0.f, hex(0x5a2a10)},
                       {0.3f, hex(0x9a4f1e)},
                       {0.55f, hex(0xc47a36)},
                       {0.8f, hex(0xe0a866)},
                       {1.f, hex(0xf3d19a)}};
  return sphere_map(N, N, [&](const SpherePoint& p) {
    Vec3f q = stretch(p.dir, 2.f, 5.f);
    Vec3f warp{fbm3(q, 4, 31), fbm3(q + Vec3f{5.2f, 1.3f, 2.8f}, 4, 35),
               fbm3(q + Vec3f{1.7f, 9.2f, 3.1f}, 4, 39)};
    float n = fbm3(q + warp * 1.6f, 6, 43);
    float bands = 0.12f * std::sin(p.lat * 9.f + 2.5f * n);
    return cloud(clamp01(0.55f + 0.8f * n + bands));
  });
}

// 148: blue oceans, green and brown continents, white polar caps and a few clouds.
// The sea level is set so that about 30 % of the surface is land.
Image blue_marble() {
  auto height_at = [](Vec3f d) {
    Vec3f warp{fbm3(d * 1.2f, 3, 47), fbm3(d * 1.2f + Vec3f{3.3f, 1.1f, 7.4f}, 3, 49), 0.f};
    return fbm3(d * 0.9f + warp * 0.6f, 7, 51);
  };
  std::vector<float> heights(std::size_t(N) * N);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) heights[std::size_t(y) * N + x] = height_at(sphere_point(x, y, N, N).dir);
  std::vector<float> sorted = heights;
  std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(sorted.size() * 7 / 10), sorted.end());
  const float sea_level = sorted[sorted.size() * 7 / 10];

  const Gradient ocean{{0.f, hex(0x06184a)}, {0.75f, hex(0x0e3784)}, {1.f, hex(0x2a78bc)}};
  return sphere_map(N, N, [&](const SpherePoint& p) {
    float height = heights[std::size_t(p.y) * N + std::size_t(p.x)] - sea_level;
    float alat = std::fabs(p.lat) * (180.f / kPi);
    Rgb colour;
    if (height < 0.f) {
      colour = ocean(clamp01(1.f + height * 6.f));
    } else {
      float desert_belt = std::exp(-((alat - 24.f) * (alat - 24.f)) / 110.f);
      float dry = smoothstep(0.05f, 0.4f, fbm3(p.dir * 3.f, 5, 55) + 0.4f * desert_belt);
      float mountain = smoothstep(0.12f, 0.3f, height);
      Rgb green = mix(hex(0x2a5a20), hex(0x4c7e33), clamp01(0.5f + fbm3(p.dir * 8.f, 4, 57)));
      colour = mix(green, hex(0xa5824e), dry);
      colour = mix(colour, hex(0x6b5337), mountain * 0.7f);
    }
    float cap_edge = 67.f + 6.f * fbm3(p.dir * 4.f, 4, 59);
    colour = mix(colour, hex(0xf1f5f9), smoothstep(cap_edge - 1.5f, cap_edge + 1.5f, alat));
    float cloud = smoothstep(0.22f, 0.5f, fbm3(stretch(p.dir, 2.5f, 5.f), 6, 61));
    return mix(colour, hex(0xf4f6f8), 0.7f * cloud);
  });
}

// 150: rust-red desert with dark albedo markings, a few craters and small white caps.
Image rust_red() {
  const auto craters = make_craters(150, 90, 0.02f, 0.16f);
  const Gradient dust{
      {0.f, hex(0x6a2612)}, {0.45f, hex(0xa8471f)}, {0.75f, hex(0xc8622e)}, {1.f, hex(0xdd8a52)}};
  return sphere_map(N, N, [&](const SpherePoint& p) {
    float base = 0.58f + 0.45f * fbm3(p.dir * 3.f, 6, 71) + 0.5f * crater_relief(craters, p.dir);
    Rgb colour = dust(clamp01(base));
    float marking = smoothstep(0.05f, 0.3f, fbm3(p.dir * 1.8f, 6, 73));
    colour = mix(colour, hex(0x4a2216), 0.75f * marking);
    float alat = std::fabs(p.lat) * (180.f / kPi);
    float cap_edge = 76.f + 4.f * fbm3(p.dir * 5.f, 4, 75);
    return mix(colour, hex(0xf6f1ea), smoothstep(cap_edge - 1.f, cap_edge + 1.f, alat));
  });
}

// Latitude bands of a gas giant: `bands` maps a latitude in -1..1 (south to north)
// to colour; turbulence bends the band edges and streaks run along them.
template <class Bands>
Rgb banded(const SpherePoint& p, const Bands& bands, int seed, float bend, float streaks) {
  float wobble = fbm3(stretch(p.dir, 3.f, 9.f), 5, seed);
  float lat = p.lat / (kPi * 0.5f) + bend * wobble;
  float streak = fbm3(stretch(p.dir, 6.f, 60.f), 4, seed + 7);
  return bands(lat) * (1.f + streaks * streak);
}

// 151: beige and brown bands with an oval red storm in the southern half.
Image banded_giant() {
  const Gradient bands{{-1.f, hex(0xb39a7c)},   {-0.78f, hex(0xcdb596)}, {-0.62f, hex(0x9c6f4c)},
                       {-0.5f, hex(0xe7d8bc)},  {-0.36f, hex(0xb07a4e)}, {-0.24f, hex(0xd7b48c)},
                       {-0.12f, hex(0xf1e6cf)}, {0.02f, hex(0xe9dcc2)},  {0.12f, hex(0xa66d45)},
                       {0.24f, hex(0xc48d5f)},  {0.34f, hex(0xeee0c4)},  {0.48f, hex(0xb58562)},
                       {0.6f, hex(0xe3d2b4)},   {0.76f, hex(0xa98a6c)},  {1.f, hex(0xb8a58c)}};
  const float storm_lat = -0.38f, storm_lon = 3.9f;
  return sphere_map(N, N, [&](const SpherePoint& p) {
    Rgb colour = banded(p, bands, 81, 0.05f, 0.10f);
    float u = lon_delta(p.lon, storm_lon) * std::cos(p.lat) / 0.34f;
    float v = (p.lat - storm_lat) / 0.16f;
    float r = std::sqrt(u * u + v * v);
    if (r < 1.6f) {
      float swirl = std::atan2(v, u) + 3.f * (1.f - r);
      float n = fbm3({r * std::cos(swirl) * 3.f, r * std::sin(swirl) * 3.f, 7.f}, 4, 87);
      Rgb storm = mix(hex(0xa8321e), hex(0xd8744a), clamp01(0.45f + 0.9f * n + 0.3f * r));
      colour = mix(colour, hex(0xf3e7d2), 0.7f * smoothstep(1.55f, 1.2f, r) * smoothstep(0.85f, 1.1f, r));
      colour = mix(colour, storm, smoothstep(1.05f, 0.85f, r));
    }
    return colour;
  });
}

// 152: soft pale yellow and beige bands.
Image pale_bands() {
  const Gradient bands{{-1.f, hex(0xb9a77e)},   {-0.7f, hex(0xd5c092)},  {-0.5f, hex(0xeadcae)},
                       {-0.32f, hex(0xcfb482)}, {-0.14f, hex(0xf2e6bd)}, {0.05f, hex(0xf6ebc4)},
                       {0.2f, hex(0xd9c08d)},   {0.36f, hex(0xefe0b2)},  {0.55f, hex(0xcdb585)},
                       {0.75f, hex(0xe2d2a5)},  {1.f, hex(0xa99e80)}};
  return sphere_map(N, N, [&](const SpherePoint& p) { return banded(p, bands, 91, 0.02f, 0.04f); });
}

// 154: pale grey-cyan haze, nearly featureless, with the faintest banding.
Image pale_cyan() {
  return sphere_map(N, N, [&](const SpherePoint& p) {
    float lat = p.lat / (kPi * 0.5f);
    float haze =
        0.025f * std::sin(lat * 11.f + 0.6f * fbm3(p.dir * 2.f, 3, 101)) + 0.02f * fbm3(p.dir * 3.f, 4, 103);
    Rgb base = mix(hex(0xa5cfd6), hex(0xbadde0), 0.5f + 0.5f * lat);
    return base * (1.f + haze - 0.06f * lat * lat);
  });
}

// 153: deep blue with bright white cloud streaks drawn out along the latitudes, and
// a dark oval storm.
Image deep_blue() {
  const Gradient bands{{-1.f, hex(0x1a2f7a)}, {-0.55f, hex(0x2448a8)}, {-0.25f, hex(0x1d3c96)},
                       {0.f, hex(0x2a55bd)},  {0.3f, hex(0x21449f)},   {0.6f, hex(0x2b51b2)},
                       {1.f, hex(0x1b3482)}};
  return sphere_map(N, N, [&](const SpherePoint& p) {
    Rgb colour = banded(p, bands, 111, 0.04f, 0.08f);
    float u = lon_delta(p.lon, 1.2f) * std::cos(p.lat) / 0.26f;
    float v = (p.lat + 0.35f) / 0.12f;
    colour = mix(colour, hex(0x0e1c52), 0.8f * smoothstep(1.f, 0.6f, std::sqrt(u * u + v * v)));
    // Bright clouds stretched along a few belts of latitude.
    float belt = 0;
    for (float centre : {-0.62f, -0.2f, 0.28f, 0.66f})
      belt = std::max(belt, std::exp(-(p.lat - centre) * (p.lat - centre) / 0.006f));
    float streak = fbm3(stretch(p.dir, 1.6f, 16.f), 5, 117);
    float white = smoothstep(0.0f, 0.3f, streak) * belt;
    return mix(colour, hex(0xeef3ff), 0.9f * white);
  });
}

}  // namespace

Image planet_surface(int id) {
  switch (id) {
    case 145: return cloudy_orange();
    case 146: return grey_moon();
    case 148: return blue_marble();
    case 149: return rocky_brown();
    case 150: return rust_red();
    case 151: return banded_giant();
    case 152: return pale_bands();
    case 153: return deep_blue();
    case 154: return pale_cyan();
    default: return {};
  }
}

}  // namespace art
