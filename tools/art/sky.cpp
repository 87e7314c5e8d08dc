#include "sky.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "color.h"

namespace art {
namespace {

// How the skybox lays each image onto the cube: the cube points at the image's
// (lo, lo), (hi, lo) and (lo, hi) corners, that is top-left, top-right, bottom-left.
struct FacePlacement {
  Vec3f top_left, top_right, bottom_left;
  int axis;    // 0, 1, 2 for the x, y, z plane the face lies in
  float sign;  // which side of the cube
};

constexpr FacePlacement kFaces[kSkyFaceCount] = {
    {{1, 1, -1}, {1, 1, 1}, {1, -1, -1}, 0, 1},       // 160: +x
    {{-1, 1, 1}, {-1, 1, -1}, {-1, -1, 1}, 0, -1},    // 161: -x
    {{-1, 1, 1}, {1, 1, 1}, {-1, 1, -1}, 1, 1},       // 162: +y
    {{-1, -1, -1}, {1, -1, -1}, {-1, -1, 1}, 1, -1},  // 163: -y
    {{-1, 1, -1}, {1, 1, -1}, {-1, -1, -1}, 2, -1},   // 164: -z
    {{1, 1, 1}, {-1, 1, 1}, {1, -1, 1}, 2, 1},        // 165: +z
};

float component(Vec3f v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

constexpr int kFieldScale = 2;  // the nebula field is computed at half resolution
constexpr int kFieldSize = kSkyFaceSize / kFieldScale;

struct Star {
  Vec3f dir;
  float brightness;
  Rgb tint;
};

// The galactic band lies around the great circle perpendicular to this direction.
const Vec3f kBandPole = normalize({0.35f, 0.82f, -0.45f});

float band_weight(Vec3f d) {
  float off = dot(d, kBandPole) / 0.2f;
  return std::exp(-off * off);
}

// Diffuse light of one direction: the faint galactic band with dust lanes across it,
// and coloured nebulae.
Rgb diffuse_light(Vec3f d) {
  Rgb sky = hex(0x020308);
  float band = band_weight(d);
  float dust = smoothstep(0.f, 0.35f, fbm3(d * 5.f, 4, 201));
  float glow = band * (0.55f + 0.45f * fbm3(d * 3.f, 4, 203)) * (1.f - 0.75f * dust);
  sky = sky + hex(0x9aa6c8) * (0.12f * glow);

  Vec3f q = d * 1.1f;
  Vec3f warp{fbm3(q, 3, 211), fbm3(q + Vec3f{4.1f, 2.2f, 7.3f}, 3, 215), 0.f};
  float cloud = fbm3(q + warp * 1.4f, 5, 221);
  float density = smoothstep(-0.02f, 0.5f, cloud);
  float threads = ridged3(d * 3.f + warp, 4, 231);
  float hue = 0.5f + 1.5f * fbm3(d * 0.9f, 3, 241);
  static const Gradient palette{
      {0.f, hex(0x7a2c8c)}, {0.35f, hex(0x2a4aa8)}, {0.65f, hex(0x1c7f8e)}, {1.f, hex(0xa33a58)}};
  float light = density * density * (0.35f + 0.9f * threads * threads);
  return sky + palette(clamp01(hue)) * (0.42f * light);
}

std::vector<Star> make_stars() {
  Random random(0x5ca1ab1e);
  const Gradient tint{{0.f, hex(0xa9c4ff)},
                      {0.35f, hex(0xe8eeff)},
                      {0.6f, hex(0xfff4e0)},
                      {0.85f, hex(0xffd9a0)},
                      {1.f, hex(0xffb27a)}};
  std::vector<Star> stars;
  const int kStars = 26000;
  while (int(stars.size()) < kStars) {
    Star s;
    s.dir = random.on_sphere();
    // Two thirds of the stars crowd into the galactic band.
    float keep = 0.33f + 0.67f * band_weight(s.dir);
    if (random.uniform() > keep) continue;
    float u = random.uniform();
    s.brightness = 0.05f + 1.6f * std::pow(u, 14.f) + 0.25f * u * u;
    s.tint = tint(random.uniform());
    stars.push_back(s);
  }
  return stars;
}

Vec3f texel_dir(int face, float x, float y) {
  return normalize(sky_face_point(face, (x + 0.5f) / kSkyFaceSize, (y + 0.5f) / kSkyFaceSize));
}

// Diffuse light at half resolution, then bilinearly up to the face: the nebulae are
// far softer than a texel, and this is the costly part of the sky.
std::vector<Rgb> diffuse_face(int face) {
  std::vector<Rgb> field(std::size_t(kFieldSize) * kFieldSize);
  for (int y = 0; y < kFieldSize; ++y) {
    for (int x = 0; x < kFieldSize; ++x) {
      Vec3f d =
          normalize(sky_face_point(face, (float(x) + 0.5f) / kFieldSize, (float(y) + 0.5f) / kFieldSize));
      field[std::size_t(y) * kFieldSize + x] = diffuse_light(d);
    }
  }
  std::vector<Rgb> out(std::size_t(kSkyFaceSize) * kSkyFaceSize);
  for (int y = 0; y < kSkyFaceSize; ++y) {
    float fy = std::clamp((float(y) + 0.5f) / kFieldScale - 0.5f, 0.f, float(kFieldSize - 1));
    int y0 = std::min(int(fy), kFieldSize - 2);
    float ty = fy - float(y0);
    for (int x = 0; x < kSkyFaceSize; ++x) {
      float fx = std::clamp((float(x) + 0.5f) / kFieldScale - 0.5f, 0.f, float(kFieldSize - 1));
      int x0 = std::min(int(fx), kFieldSize - 2);
      float tx = fx - float(x0);
      const Rgb* row0 = &field[std::size_t(y0) * kFieldSize + x0];
      const Rgb* row1 = row0 + kFieldSize;
      out[std::size_t(y) * kSkyFaceSize + x] = mix(mix(row0[0], row0[1], tx), mix(row1[0], row1[1], tx), ty);
    }
  }
  return out;
}

// Adds one star to the face as a small disc whose profile depends only on the angle
// from the star, so a star on an edge shows the same on both faces.
void splat_star(int face, const Star& star, std::vector<Rgb>* light) {
  // Stars are projected onto the face's plane even beyond its edges, so a star just
  // over an edge still spills its few texels onto this face. Stars behind the plane
  // or far to its side cannot reach it.
  const FacePlacement& f = kFaces[face];
  if (component(star.dir, f.axis) * f.sign < 0.3f) return;
  float s, t;
  sky_face_project(face, star.dir, &s, &t);
  float cx = s * kSkyFaceSize - 0.5f, cy = t * kSkyFaceSize - 0.5f;
  int px = int(std::floor(cx)), py = int(std::floor(cy));
  const float texel = 1.5708f / kSkyFaceSize;
  const float core = texel * (0.45f + 0.5f * std::min(star.brightness, 1.f));
  const float halo = texel * 4.f;
  const bool has_halo = star.brightness > 0.5f;
  const int reach = has_halo ? 12 : 3;
  for (int y = py - reach; y <= py + reach; ++y) {
    if (y < 0 || y >= kSkyFaceSize) continue;
    for (int x = px - reach; x <= px + reach; ++x) {
      if (x < 0 || x >= kSkyFaceSize) continue;
      Vec3f d = texel_dir(face, float(x), float(y)) - star.dir;
      float r2 = dot(d, d);
      float k = std::exp(-r2 / (2.f * core * core));
      if (has_halo) k += 0.06f * star.brightness * std::exp(-r2 / (2.f * halo * halo));
      Rgb& c = (*light)[std::size_t(y) * kSkyFaceSize + x];
      c = c + star.tint * (k * star.brightness);
    }
  }
}

}  // namespace

Vec3f sky_face_point(int face, float s, float t) {
  const FacePlacement& f = kFaces[face];
  float a = (s - kSkyEdgeLo) / (kSkyEdgeHi - kSkyEdgeLo);
  float b = (t - kSkyEdgeLo) / (kSkyEdgeHi - kSkyEdgeLo);
  return f.top_left + (f.top_right - f.top_left) * a + (f.bottom_left - f.top_left) * b;
}

bool sky_face_project(int face, Vec3f dir, float* s, float* t) {
  const FacePlacement& f = kFaces[face];
  float along = component(dir, f.axis) * f.sign;
  if (along <= 0.f) return false;
  Vec3f p = dir * (1.f / along);
  float a = dot(p - f.top_left, f.top_right - f.top_left) / 4.f;
  float b = dot(p - f.top_left, f.bottom_left - f.top_left) / 4.f;
  *s = kSkyEdgeLo + a * (kSkyEdgeHi - kSkyEdgeLo);
  *t = kSkyEdgeLo + b * (kSkyEdgeHi - kSkyEdgeLo);
  return true;
}

void sky_face_coords(Vec3f dir, int* face, float* s, float* t) {
  float ax = std::fabs(dir.x), ay = std::fabs(dir.y), az = std::fabs(dir.z);
  int axis = ax >= ay && ax >= az ? 0 : ay >= az ? 1 : 2;
  float sign = component(dir, axis) >= 0 ? 1.f : -1.f;
  *face = 0;
  for (int i = 0; i < kSkyFaceCount; ++i) {
    if (kFaces[i].axis == axis && kFaces[i].sign == sign) *face = i;
  }
  sky_face_project(*face, dir, s, t);
}

Image sky_face(int face) {
  std::vector<Rgb> light = diffuse_face(face);
  for (const Star& star : make_stars()) splat_star(face, star, &light);
  Image image(kSkyFaceSize, kSkyFaceSize, 3);
  for (std::size_t i = 0; i < light.size(); ++i) {
    const Rgb& c = light[i];
    // A soft shoulder keeps bright star cores from clipping into flat discs.
    store_rgb(&image.pixels[i * 3],
              {1.f - std::exp(-1.2f * c.r), 1.f - std::exp(-1.2f * c.g), 1.f - std::exp(-1.2f * c.b)});
  }
  return image;
}

}  // namespace art
