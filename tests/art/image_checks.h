// Measurements on generated images shared by the art tests: steps across seams and
// cube edges compared with the steps inside an image, and colour statistics.
#pragma once
#include <array>
#include <cmath>
#include <cstdlib>

#include "image.h"
#include "sky.h"

namespace art_checks {

using art::Image;

// Mean absolute channel difference between texels (x0, y0) and (x1, y1).
inline double texel_step(const Image& im, int x0, int y0, int x1, int y1) {
  double sum = 0;
  for (int c = 0; c < std::min(im.channels, 3); ++c)
    sum += std::abs(int(im.at(x0, y0)[c]) - int(im.at(x1, y1)[c]));
  return sum / std::min(im.channels, 3);
}

struct SeamSteps {
  double across;  // mean step from the last column (row) to the first
  double inside;  // mean step between neighbouring columns (rows) inside the image
};

// How the image continues when repeated: horizontally if `horizontal`, else vertically.
inline SeamSteps seam_steps(const Image& im, bool horizontal) {
  SeamSteps s{0, 0};
  const int n = horizontal ? im.width : im.height, m = horizontal ? im.height : im.width;
  for (int j = 0; j < m; ++j) {
    for (int i = 0; i + 1 < n; ++i)
      s.inside += horizontal ? texel_step(im, i, j, i + 1, j) : texel_step(im, j, i, j, i + 1);
    s.across += horizontal ? texel_step(im, n - 1, j, 0, j) : texel_step(im, j, n - 1, j, 0);
  }
  s.inside /= double(m) * (n - 1);
  s.across /= m;
  return s;
}

inline std::array<double, 3> mean_rgb(const Image& im, int y0 = 0, int y1 = -1) {
  if (y1 < 0) y1 = im.height;
  std::array<double, 3> sum{0, 0, 0};
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < im.width; ++x)
      for (int c = 0; c < 3; ++c) sum[c] += im.at(x, y)[c];
  for (double& v : sum) v /= double(im.width) * (y1 - y0);
  return sum;
}

// Bilinear colour of a face image at texture coordinates (s, t).
inline std::array<double, 3> sample_face(const Image& im, float s, float t) {
  double x = s * im.width - 0.5, y = t * im.height - 0.5;
  int x0 = std::clamp(int(std::floor(x)), 0, im.width - 2),
      y0 = std::clamp(int(std::floor(y)), 0, im.height - 2);
  double tx = std::clamp(x - x0, 0.0, 1.0), ty = std::clamp(y - y0, 0.0, 1.0);
  std::array<double, 3> out{};
  for (int c = 0; c < 3; ++c) {
    double top = im.at(x0, y0)[c] * (1 - tx) + im.at(x0 + 1, y0)[c] * tx;
    double bottom = im.at(x0, y0 + 1)[c] * (1 - tx) + im.at(x0 + 1, y0 + 1)[c] * tx;
    out[c] = top * (1 - ty) + bottom * ty;
  }
  return out;
}

struct CubeEdgeSteps {
  double worst_edge;  // mean colour step across the worst of the cube's 12 edges
  double inside;      // mean step between neighbouring texels inside the faces
};

// Walks along every edge of the cube and compares what the two faces meeting there
// show at the same 3D point, as the skybox places them.
inline CubeEdgeSteps cube_edge_steps(const Image* faces[art::kSkyFaceCount]) {
  CubeEdgeSteps r{0, 0};
  for (int f = 0; f < art::kSkyFaceCount; ++f)
    r.inside += seam_steps(*faces[f], true).inside / art::kSkyFaceCount;
  const int kSamples = 2000;
  // An edge: two fixed coordinates at +-1, the third running along it.
  for (int fixed_a = 0; fixed_a < 3; ++fixed_a) {
    for (int fixed_b = fixed_a + 1; fixed_b < 3; ++fixed_b) {
      int free_axis = 3 - fixed_a - fixed_b;
      for (float sign_a : {-1.f, 1.f}) {
        for (float sign_b : {-1.f, 1.f}) {
          double step = 0;
          for (int k = 0; k < kSamples; ++k) {
            float p[3];
            p[fixed_a] = sign_a;
            p[fixed_b] = sign_b;
            p[free_axis] = -0.98f + 1.96f * (float(k) + 0.5f) / kSamples;
            art::Vec3f dir = art::normalize({p[0], p[1], p[2]});
            // Nudge the point a hair into each face, so each face is asked inside.
            art::Vec3f into_a = dir, into_b = dir;
            (fixed_a == 0 ? into_b.x : fixed_a == 1 ? into_b.y : into_b.z) *= 0.999f;
            (fixed_b == 0 ? into_a.x : fixed_b == 1 ? into_a.y : into_a.z) *= 0.999f;
            int face_a, face_b;
            float sa, ta, sb, tb;
            art::sky_face_coords(into_a, &face_a, &sa, &ta);
            art::sky_face_coords(into_b, &face_b, &sb, &tb);
            auto ca = sample_face(*faces[face_a], sa, ta), cb = sample_face(*faces[face_b], sb, tb);
            step += (std::abs(ca[0] - cb[0]) + std::abs(ca[1] - cb[1]) + std::abs(ca[2] - cb[2])) / 3;
          }
          r.worst_edge = std::max(r.worst_edge, step / kSamples);
        }
      }
    }
  }
  return r;
}

}  // namespace art_checks
