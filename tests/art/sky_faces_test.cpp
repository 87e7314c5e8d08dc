// The sky cube: the face placement agrees with the skybox, and the six images join
// without visible steps along all twelve edges.
#include <gtest/gtest.h>

#include <algorithm>

#include "image_checks.h"
#include "noise.h"
#include "sky.h"

namespace {

using art::Vec3f;

// Every face is built once for the whole suite into the static faces_ array, which both fixture
// tests share; face(f) hands out a pointer into it.
class SkyFaces : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (int f = 0; f < art::kSkyFaceCount; ++f) faces_[f] = art::sky_face(f);
  }
  static const art::Image* face(int f) { return &faces_[f]; }
  static art::Image faces_[art::kSkyFaceCount];
};
art::Image SkyFaces::faces_[art::kSkyFaceCount];

// Each face is checked at two diagonally opposite texture corners. The expected points put face 0
// on the plane x = 1 and face 1 on x = -1. Faces 2 and 3 lie on y = 1 and y = -1, and faces 4 and
// 5 on z = -1 and z = 1.
TEST(SkyPlacement, ImageCornersLieOnTheCubeAsTheSkyboxDrawsThem) {
  // Face, texture corner (s, t), cube corner: spot checks of each face's orientation.
  struct Case {
    int face;
    float s, t;
    Vec3f corner;
  } cases[] = {
      {0, art::kSkyEdgeLo, art::kSkyEdgeLo, {1, 1, -1}},
      {0, art::kSkyEdgeHi, art::kSkyEdgeHi, {1, -1, 1}},
      {1, art::kSkyEdgeLo, art::kSkyEdgeLo, {-1, 1, 1}},
      {1, art::kSkyEdgeHi, art::kSkyEdgeHi, {-1, -1, -1}},
      {2, art::kSkyEdgeLo, art::kSkyEdgeHi, {-1, 1, -1}},
      {2, art::kSkyEdgeHi, art::kSkyEdgeLo, {1, 1, 1}},
      {3, art::kSkyEdgeLo, art::kSkyEdgeLo, {-1, -1, -1}},
      {3, art::kSkyEdgeHi, art::kSkyEdgeHi, {1, -1, 1}},
      {4, art::kSkyEdgeHi, art::kSkyEdgeHi, {1, -1, -1}},
      {4, art::kSkyEdgeLo, art::kSkyEdgeLo, {-1, 1, -1}},
      {5, art::kSkyEdgeHi, art::kSkyEdgeHi, {-1, -1, 1}},
      {5, art::kSkyEdgeLo, art::kSkyEdgeLo, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    Vec3f p = art::sky_face_point(c.face, c.s, c.t);
    EXPECT_NEAR(p.x, c.corner.x, 1e-5) << "face " << c.face;
    EXPECT_NEAR(p.y, c.corner.y, 1e-5) << "face " << c.face;
    EXPECT_NEAR(p.z, c.corner.z, 1e-5) << "face " << c.face;
  }
}

// Seed 7 repeats the same 5000 directions on every run. The 1e-5 slack allows edge points just
// outside [kSkyEdgeLo, kSkyEdgeHi]. A dot product above 0.99999 allows about 0.26 degrees between
// a direction and its mapped-back point.
TEST(SkyPlacement, EveryDirectionFindsTheFaceThatShowsIt) {
  art::Random random(7);
  for (int i = 0; i < 5000; ++i) {
    Vec3f dir = random.on_sphere();
    int face;
    float s, t;
    art::sky_face_coords(dir, &face, &s, &t);
    ASSERT_GE(s, art::kSkyEdgeLo - 1e-5f);
    ASSERT_LE(s, art::kSkyEdgeHi + 1e-5f);
    ASSERT_GE(t, art::kSkyEdgeLo - 1e-5f);
    ASSERT_LE(t, art::kSkyEdgeHi + 1e-5f);
    Vec3f back = art::normalize(art::sky_face_point(face, s, t));
    ASSERT_GT(art::dot(back, dir), 0.99999f) << "face " << face;
  }
}

TEST_F(SkyFaces, AreDarkStarFieldsOfTheRightSize) {
  for (int f = 0; f < art::kSkyFaceCount; ++f) {
    const art::Image& im = *face(f);
    ASSERT_EQ(im.width, 1024);
    ASSERT_EQ(im.height, 1024);
    ASSERT_EQ(im.channels, 3);
    auto mean = art_checks::mean_rgb(im);
    EXPECT_LT(std::max({mean[0], mean[1], mean[2]}), 40.0) << "face " << f << " is not a dark sky";
    // A star is a pixel with red and blue both above 150; green is not checked.
    int stars = 0;
    for (int y = 0; y < im.height; ++y)
      for (int x = 0; x < im.width; ++x) stars += im.at(x, y)[0] > 150 && im.at(x, y)[2] > 150;
    EXPECT_GT(stars, 200) << "face " << f << " has too few bright stars";
  }
}

TEST_F(SkyFaces, JoinWithoutStepsAlongEveryCubeEdge) {
  const art::Image* faces[art::kSkyFaceCount];
  for (int f = 0; f < art::kSkyFaceCount; ++f) faces[f] = face(f);
  auto steps = art_checks::cube_edge_steps(faces);
  // Both measures go into the test's XML report. The edges pass when the worst one is under 1.5
  // times the inside step.
  RecordProperty("edge_step", std::to_string(steps.worst_edge));
  RecordProperty("inside_step", std::to_string(steps.inside));
  EXPECT_LT(steps.worst_edge, 1.5 * steps.inside) << "inside " << steps.inside;

  // The same faces with one of them turned by 90 degrees must show a clear step, or
  // the measure above proves nothing.
  art::Image turned = *face(2);
  for (int y = 0; y < turned.height; ++y)
    for (int x = 0; x < turned.width; ++x)
      std::copy_n(face(2)->at(y, turned.height - 1 - x), 3, turned.at(x, y));
  faces[2] = &turned;
  auto wrong = art_checks::cube_edge_steps(faces);
  RecordProperty("turned_face_edge_step", std::to_string(wrong.worst_edge));
  // The quarter-turned face must push the worst edge past three times the inside step, double the
  // margin the true faces must stay under.
  EXPECT_GT(wrong.worst_edge, 3.0 * wrong.inside);
}

}  // namespace
