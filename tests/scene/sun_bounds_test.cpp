// The box where the sun layer can be nonzero: the projected sphere's bounds against
// a brute-force projection of points on the sphere, the cases that must give up and
// cover everything, and the mappings to scissor pixels and to the glow overlay.
#include <gtest/gtest.h>

#include <cmath>

#include "scene/sun_bounds.h"

namespace {

// Column-major gluPerspective(fovy, aspect, 1, 10000).
void perspective(double fovy, double aspect, double m[16]) {
  const double f = 1.0 / std::tan(fovy * M_PI / 360.0);
  const double n = 1.0, far = 10000.0;
  for (int i = 0; i < 16; ++i) m[i] = 0.0;
  m[0] = f / aspect;
  m[5] = f;
  m[10] = (far + n) / (n - far);
  m[11] = -1.0;
  m[14] = 2.0 * far * n / (n - far);
}

// A rotation about z by `degrees`, a uniform scale and a translation, column-major.
void modelview(double degrees, double scale, double tx, double ty, double tz, double m[16]) {
  const double c = std::cos(degrees * M_PI / 180.0) * scale;
  const double s = std::sin(degrees * M_PI / 180.0) * scale;
  const double v[16] = {c, s, 0, 0, -s, c, 0, 0, 0, 0, scale, 0, tx, ty, tz, 1};
  for (int i = 0; i < 16; ++i) m[i] = v[i];
}

// The bounds of many points of the sphere, projected as GL does (viewport fractions).
LayerBox sampledBox(const double mv[16], const double p[16], double radius) {
  LayerBox box{1e9, 1e9, -1e9, -1e9};
  for (int i = 0; i <= 200; ++i) {
    const double theta = M_PI * i / 200.0;
    for (int j = 0; j < 400; ++j) {
      const double phi = 2.0 * M_PI * j / 400.0;
      const double obj[3] = {radius * std::sin(theta) * std::cos(phi),
                             radius * std::sin(theta) * std::sin(phi), radius * std::cos(theta)};
      double eye[4];
      for (int r = 0; r < 4; ++r) {
        eye[r] = mv[r] * obj[0] + mv[4 + r] * obj[1] + mv[8 + r] * obj[2] + mv[12 + r];
      }
      double clip[4];
      for (int r = 0; r < 4; ++r) {
        clip[r] = p[r] * eye[0] + p[4 + r] * eye[1] + p[8 + r] * eye[2] + p[12 + r] * eye[3];
      }
      const double x = (clip[0] / clip[3] + 1.0) * 0.5;
      const double y = (clip[1] / clip[3] + 1.0) * 0.5;
      box = LayerBox{std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y)};
    }
  }
  return box;
}

struct SphereCase {
  const char* what;
  double roll, scale, tx, ty, tz, radius, aspect;
};

TEST(SunBounds, TheProjectedSphereIsBoundedTightly) {
  const SphereCase cases[] = {
      {"far, centred", 0, 0.5, 0, 0, -40, 0.5, 4.0 / 3.0},
      {"near, centred, rolled", 33, 1.0, 0, 0, -2.5, 0.5, 4.0 / 3.0},
      {"off centre, wide", 0, 1.0, 0.6, -0.3, -3, 0.5, 1.6},
      {"half out of view", 10, 0.7, 2.0, 1.0, -4, 0.5, 4.0 / 3.0},
      {"scaled up", 75, 2.0, -0.2, 0.1, -6, 0.5, 4.0 / 3.0},
  };
  for (const SphereCase& c : cases) {
    double mv[16], p[16];
    modelview(c.roll, c.scale, c.tx, c.ty, c.tz, mv);
    perspective(30.0, c.aspect, p);
    const LayerBox got = projectedSphereBox(mv, p, c.radius);
    const LayerBox want = sampledBox(mv, p, c.radius);
    // Contains every sampled point, and is no more than a sliver larger.
    EXPECT_LE(got.x0, want.x0) << c.what;
    EXPECT_LE(got.y0, want.y0) << c.what;
    EXPECT_GE(got.x1, want.x1) << c.what;
    EXPECT_GE(got.y1, want.y1) << c.what;
    EXPECT_NEAR(got.x0, want.x0, 1e-3) << c.what;
    EXPECT_NEAR(got.y0, want.y0, 1e-3) << c.what;
    EXPECT_NEAR(got.x1, want.x1, 1e-3) << c.what;
    EXPECT_NEAR(got.y1, want.y1, 1e-3) << c.what;
  }
}

TEST(SunBounds, GivesUpOnWhatItCannotBound) {
  double mv[16], p[16];
  perspective(30.0, 4.0 / 3.0, p);
  modelview(0, 1.0, 0, 0, -0.3, mv);  // the eye inside the sphere
  const LayerBox inside = projectedSphereBox(mv, p, 0.5);
  modelview(0, 1.0, 0, 0, 2.0, mv);  // behind the eye
  const LayerBox behind = projectedSphereBox(mv, p, 0.5);
  double ortho[16] = {0.1, 0, 0, 0, 0, 0.1, 0, 0, 0, 0, -0.1, 0, 0, 0, 0, 1};
  modelview(0, 1.0, 0, 0, -5.0, mv);
  const LayerBox flat = projectedSphereBox(mv, ortho, 0.5);
  for (const LayerBox& b : {inside, behind, flat}) {
    EXPECT_EQ(b.x0, 0.0);
    EXPECT_EQ(b.y0, 0.0);
    EXPECT_EQ(b.x1, 1.0);
    EXPECT_EQ(b.y1, 1.0);
  }
}

TEST(SunBounds, GrowsAndMapsToPixels) {
  const LayerBox grown = grownBox(LayerBox{0.4, 0.45, 0.6, 0.55}, 0.016, 2.0, 512, 256);
  EXPECT_DOUBLE_EQ(grown.x0, 0.4 - 0.016 - 2.0 / 512);
  EXPECT_DOUBLE_EQ(grown.y1, 0.55 + 0.016 + 2.0 / 256);
  // Clipped to the target.
  const LayerBox edge = grownBox(LayerBox{0.0, 0.5, 0.995, 1.0}, 0.016, 2.0, 512, 512);
  EXPECT_EQ(edge.x0, 0.0);
  EXPECT_EQ(edge.x1, 1.0);
  EXPECT_EQ(edge.y1, 1.0);

  const PixelRect r = pixelRect(LayerBox{0.25, 0.5, 0.5, 0.75}, 512, 512, 1);
  EXPECT_EQ(r.x, 127);
  EXPECT_EQ(r.y, 255);
  EXPECT_EQ(r.width, 130);
  EXPECT_EQ(r.height, 130);
  const PixelRect whole = pixelRect(kWholeLayer, 640, 480, 2);
  EXPECT_EQ(whole.x, 0);
  EXPECT_EQ(whole.y, 0);
  EXPECT_EQ(whole.width, 640);
  EXPECT_EQ(whole.height, 480);
  // A box wholly outside the target (the sun out of view) covers nothing.
  const PixelRect none = pixelRect(grownBox(LayerBox{1.2, 0.4, 1.4, 0.6}, 0.016, 2, 512, 512), 512, 512, 1);
  EXPECT_EQ(none.width, 0);
}

TEST(SunBounds, TheOverlayStretchesTheLayerBeyondTheWindow) {
  // The overlay's quad puts the layer's edges 10 units outside a 640 x 480 window.
  const LayerBox b = overlayBox(kWholeLayer, 640, 480, 10);
  EXPECT_DOUBLE_EQ(b.x0, -10.0 / 640);
  EXPECT_DOUBLE_EQ(b.x1, 650.0 / 640);
  EXPECT_DOUBLE_EQ(b.y0, -10.0 / 480);
  EXPECT_DOUBLE_EQ(b.y1, 490.0 / 480);
  // The layer's centre stays the window's centre.
  const LayerBox c = overlayBox(LayerBox{0.5, 0.5, 0.5, 0.5}, 640, 480, 10);
  EXPECT_DOUBLE_EQ(c.x0, 0.5);
  EXPECT_DOUBLE_EQ(c.y0, 0.5);
}

}  // namespace
