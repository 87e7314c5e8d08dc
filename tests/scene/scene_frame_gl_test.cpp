// Rendered frames of the scene: the sun's placement and brightness, the state each
// pass leaves behind, the light-shaft target and overlay, the bloom chain, and
// frames drawn with parts that failed to build.
#include <gtest/gtest.h>

#include <cmath>

#include "scene/camera.h"
#include "scene/solar_scene.h"
#include "scene_gl_support.h"
#include "support/log_capture.h"

namespace {

// Test textures instead of the art, so that colours are known: a yellow sun, grey
// planets, a dark sky.
void useTestTextures(SolarScene& scene) {
  scene.sun->texture = solidTexture(255, 200, 40);
  for (int i = 0; i < scene.sun->childCount; ++i) {
    if (scene.sun->children[i] != nullptr) scene.sun->children[i]->texture = solidTexture(128, 128, 128);
  }
  if (scene.skybox != nullptr) {
    for (GLuint& face : scene.skybox->textures) face = solidTexture(10, 10, 40);
  }
}

struct GlState {
  GLint program, framebuffer, activeTexture, unit1Binding, matrixMode;
  GLint viewport[4];
  GLboolean lighting, blend, depthMask;
  GLint blendSrc, blendDst;
  GLint modelviewDepth, projectionDepth;
  bool higherUnitsUntouched;
};

GlState captureState() {
  GlState s{};
  glGetIntegerv(GL_CURRENT_PROGRAM, &s.program);
  glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &s.framebuffer);
  glGetIntegerv(GL_ACTIVE_TEXTURE, &s.activeTexture);
  glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
  glGetIntegerv(GL_VIEWPORT, s.viewport);
  s.lighting = glIsEnabled(GL_LIGHTING);
  s.blend = glIsEnabled(GL_BLEND);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &s.depthMask);
  glGetIntegerv(GL_BLEND_SRC, &s.blendSrc);
  glGetIntegerv(GL_BLEND_DST, &s.blendDst);
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &s.modelviewDepth);
  glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &s.projectionDepth);
  s.higherUnitsUntouched = true;
  for (GLenum unit = GL_TEXTURE0; unit < GL_TEXTURE0 + 4; ++unit) {
    glActiveTextureARB(unit);
    GLint binding = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
    if (unit == GL_TEXTURE1) s.unit1Binding = binding;
    if (unit >= GL_TEXTURE2 && (binding != 0 || glIsEnabled(GL_TEXTURE_2D))) {
      s.higherUnitsUntouched = false;
    }
  }
  glActiveTextureARB(static_cast<GLenum>(s.activeTexture));
  return s;
}

// The camera and roll of time t alone on the modelview matrix, as the frame has them
// when it draws the light shafts.
Vec3 sunOnScreen(float t) {
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  Vec3 eye, centre, up;
  placeCamera(&eye, &centre, &up, nullptr, t);
  glRotatef(-t * 10.0f, 0, 0, 1);
  const Vec3 p = screenPosition();
  glPopMatrix();
  return p;
}

int brightness(const std::array<int, 4>& p) { return p[0] + p[1] + p[2]; }

class SceneFrameGlTest : public SceneGlTest {
 protected:
  SolarScene* build(bool postprocessing = false) {
    const DisplaySettings s = settings(postprocessing);
    SolarScene* scene = createSolarScene(SceneCredits{}, s);
    EXPECT_NE(scene, nullptr);
    useTestTextures(*scene);
    return scene;
  }
};

TEST_F(SceneFrameGlTest, FrameAtSixtyShowsTheSunCentredAndBright) {
  SolarScene* scene = build();
  scene->renderFrame(60.0f);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  const Vec3 sun = sunOnScreen(60.0f);
  EXPECT_NEAR(sun.x, 0.5f, 1e-3f);
  EXPECT_NEAR(sun.y, 0.5f, 1e-3f);
  const auto centre = windowPixel(kWidth / 2, kHeight / 2);
  const auto corner = windowPixel(5, 5);
  EXPECT_GT(centre[0], 150) << "a yellow sun in the middle";
  EXPECT_GT(centre[0], centre[2] + 60);
  EXPECT_GT(brightness(centre), 3 * brightness(corner) + 60);
  EXPECT_EQ(scene->skybox->size, 10.0f);
}

TEST_F(SceneFrameGlTest, FrameLeavesProgramFramebufferUnitsViewportAndMatricesClean) {
  SolarScene* scene = build(true);
  startLightShafts(scene->anim, 59.0f);
  scene->startSunGlow(59.0f);
  const GlState before = captureState();
  scene->renderFrame(60.0f);
  const GlState after = captureState();
  EXPECT_EQ(after.program, 0);
  EXPECT_EQ(after.framebuffer, 0);
  EXPECT_EQ(after.activeTexture, GL_TEXTURE0);
  EXPECT_EQ(after.unit1Binding, 0);
  EXPECT_TRUE(after.higherUnitsUntouched) << "only texture units 0 and 1 are used";
  EXPECT_EQ(after.viewport[2], kWidth);
  EXPECT_EQ(after.viewport[3], kHeight);
  EXPECT_EQ(after.modelviewDepth, before.modelviewDepth);
  EXPECT_EQ(after.projectionDepth, before.projectionDepth);
  EXPECT_EQ(after.matrixMode, GL_MODELVIEW);
  EXPECT_TRUE(after.depthMask);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SceneFrameGlTest, SunSurfaceAndGlowOverlayLeaveTheStateTheyPromise) {
  SolarScene* scene = build(true);
  Planet& sun = *scene->sun;
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_LIGHTING);
  glEnable(GL_BLEND);
  sun.renderSurface(60.0f);
  GlState s = captureState();
  EXPECT_EQ(s.program, 0);
  EXPECT_EQ(s.framebuffer, 0);
  EXPECT_EQ(s.activeTexture, GL_TEXTURE0);
  EXPECT_EQ(s.unit1Binding, 0);
  EXPECT_FALSE(s.lighting);
  EXPECT_FALSE(s.blend);
  EXPECT_EQ(s.blendSrc, GL_SRC_ALPHA);
  EXPECT_EQ(s.blendDst, GL_ONE);
  EXPECT_EQ(s.viewport[2], kWidth);
  EXPECT_EQ(s.viewport[3], kHeight);
  EXPECT_EQ(s.modelviewDepth, 1);

  glDisable(GL_LIGHTING);
  glEnable(GL_BLEND);
  sun.drawGlowOverlay();
  s = captureState();
  EXPECT_TRUE(s.lighting);
  EXPECT_FALSE(s.blend);
  EXPECT_TRUE(s.depthMask);
  EXPECT_EQ(s.blendSrc, GL_SRC_ALPHA);
  EXPECT_EQ(s.modelviewDepth, 1);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The angle of planet k about the sun at time t, in degrees (the sun's turn and the
// planet's own add up), and whether it then lies in front of the sun's centre.
bool inFrontOfTheSun(const SolarScene& scene, int k, float t) {
  const Planet& planet = *scene.sun->children[k];
  const double theta = (turnAngle(t, scene.sun->speed) + turnAngle(t, planet.speed)) * M_PI / 180.0;
  const double x = planet.orbitDistance * std::cos(theta);
  const double z = -planet.orbitDistance * std::sin(theta);
  return z > 0.0 && std::fabs(x) < 0.02;
}

TEST_F(SceneFrameGlTest, SilhouetteTargetHoldsTheSunTexturedAndThePlanetsBlack) {
  SolarScene* scene = build();
  scene->openOrbits(50.0f);
  const int k = 4;  // the largest planet
  float t = 60.0f;
  while (!inFrontOfTheSun(*scene, k, t)) t += 0.001f;
  ASSERT_LT(t, 80.0f);
  scene->renderFrame(t);

  // Unlit and unblended: every texel is either the sun's texture colour or black.
  const std::vector<float> rgba = readTargetRgba(scene->shafts.godraysTarget, 512, 512);
  int sunTexels = 0;
  int blackTexels = 0;
  int otherTexels = 0;
  for (size_t i = 0; i < rgba.size(); i += 4) {
    const bool isSun = std::fabs(rgba[i] - 1.0f) < 0.01f &&
                       std::fabs(rgba[i + 1] - 200.0f / 255.0f) < 0.01f &&
                       std::fabs(rgba[i + 2] - 40.0f / 255.0f) < 0.01f;
    const bool isBlack = rgba[i] + rgba[i + 1] + rgba[i + 2] == 0.0f;
    sunTexels += isSun;
    blackTexels += isBlack;
    otherTexels += !isSun && !isBlack;
    ASSERT_EQ(rgba[i + 3], 1.0f);
  }
  EXPECT_EQ(otherTexels, 0) << "no lit or textured planet in the silhouette";
  EXPECT_GT(sunTexels, 1000);
  const size_t centre = (256 * 512 + 256) * 4;
  EXPECT_EQ(rgba[centre] + rgba[centre + 1] + rgba[centre + 2], 0.0f)
      << "the planet in front of the sun's centre is black";

  const auto lit = windowPixel(kWidth / 2, kHeight / 2);
  EXPECT_GT(brightness(lit), 0) << "the lit pass shows the same planet lit";
}

TEST_F(SceneFrameGlTest, LightShaftOverlayAppearsOnlyAfterItsEvent) {
  SolarScene* scene = build();
  // Just above the sun's disc (radius about 45 window pixels at 640 x 480).
  const int x = kWidth / 2;
  const int y = kHeight / 2 + 60;
  scene->renderFrame(60.0f);
  const auto without = windowPixel(x, y);
  scene->renderFrame(60.0f);
  EXPECT_EQ(windowPixel(x, y), without) << "no overlay before the event";

  scene->startLightShafts(60.0f);
  scene->renderFrame(60.0f);
  const auto with = windowPixel(x, y);
  EXPECT_GT(brightness(with), brightness(without) + 60) << "streaks beyond the sun's edge";
  EXPECT_NEAR(scene->shafts.lightPosition.u, 0.5f, 1e-3f);
  EXPECT_NEAR(scene->shafts.lightPosition.v, 0.5f, 1e-3f);
}

// Surface passes with all-white masks and a mid-orange ramp: the layer is the sun's
// disc in orange (x2), whatever the art.
void useTestSurface(Planet& sun, unsigned char r = 128, unsigned char g = 64, unsigned char b = 0) {
  sun.layer.surface.sunspotMask1 = solidTexture(255, 255, 255);
  sun.layer.surface.sunspotMask2 = solidTexture(255, 255, 255);
  sun.layer.surface.fireRamp = solidTexture(r, g, b);
}

float sum(const std::vector<float>& v) {
  float total = 0.0f;
  for (float x : v) total += x;
  return total;
}

TEST_F(SceneFrameGlTest, BloomChainRunsOnlyWithPostProcessingAndSpreadsTheLayer) {
  SolarScene* plain = build(false);
  SolarScene* bloomed = build(true);
  useTestSurface(*plain->sun);
  useTestSurface(*bloomed->sun);
  glMatrixMode(GL_MODELVIEW);
  for (SolarScene* scene : {plain, bloomed}) {
    glLoadIdentity();
    gluLookAt(0, 0, 5, 0, 0, 0, 0, 1, 0);
    glScalef(0.5f, 0.5f, 0.5f);
    scene->sun->renderSurface(60.0f);
  }
  const std::vector<float> layer = readTargetRed(plain->sun->layer.targets.thirdPass, 512, 512);
  const std::vector<float> firstPassPlain = readTargetRed(plain->sun->layer.targets.firstPass, 512, 512);
  const std::vector<float> glow = readTargetRed(bloomed->sun->layer.targets.firstPass, 512, 512);

  EXPECT_NEAR(layer[256 * 512 + 256], 2.0f * 128.0f / 255.0f, 0.01f) << "pass 3: ramp x 2";
  EXPECT_NEAR(firstPassPlain[256 * 512 + 256], 1.0f, 0.01f) << "without the chain pass 1 stays";
  EXPECT_GT(glow[256 * 512 + 256], layer[256 * 512 + 256]) << "the bloom brightens the layer";
  EXPECT_GT(sum(glow), 1.2f * sum(layer));
  // Beyond the disc's edge (radius about 36 texels across) the bloom spreads light.
  // The taps reach 6 texels back and 4 forward.
  EXPECT_EQ(layer[256 * 512 + 256 + 39], 0.0f);
  EXPECT_GT(glow[256 * 512 + 256 + 39], 0.05f);
}

// The sun's layer seen from `distance`, as a frame's silhouette pass draws it.
void renderLayerFrom(Planet& sun, double distance) {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(0, 0, distance, 0, 0, 0, 0, 1, 0);
  glScalef(0.5f, 0.5f, 0.5f);
  sun.renderSurface(60.0f);
}

// Texels of the layer's targets with any colour outside `r`.
int litOutside(const SunLayer& layer, const PixelRect& r) {
  int lit = 0;
  for (const RenderTarget* t :
       {&layer.targets.firstPass, &layer.targets.secondPass, &layer.targets.thirdPass}) {
    const std::vector<float> rgba = readTargetRgba(*t, 512, 512);
    for (int y = 0; y < 512; ++y) {
      for (int x = 0; x < 512; ++x) {
        const bool inside = x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
        const float* p = &rgba[(static_cast<size_t>(y) * 512 + x) * 4];
        if (!inside && (p[0] != 0.0f || p[1] != 0.0f || p[2] != 0.0f)) ++lit;
      }
    }
  }
  return lit;
}

// Once the glow runs, the planets drawn after its overlay in the silhouette pass are
// textured with the whole layer: outside the part a frame draws, it must be black, as
// a whole clear would leave it, and not hold an earlier frame's sun.
TEST_F(SceneFrameGlTest, SunLayerIsBlackOutsideWhatTheFrameDrawsAfterTheSunShrank) {
  for (const bool postprocessing : {false, true}) {
    SCOPED_TRACE(postprocessing ? "with the bloom" : "without the bloom");
    SolarScene* scene = build(postprocessing);
    useTestSurface(*scene->sun);
    SunLayer& layer = scene->sun->layer;
    const auto drawn = [&layer] {
      return pixelRect(grownBox(layer.box, kBloomReach, kFilterTexels, 512, 512), 512, 512, 1);
    };
    renderLayerFrom(*scene->sun, 8.0);
    const PixelRect small = drawn();
    renderLayerFrom(*scene->sun, 2.5);
    ASSERT_GT(litOutside(layer, small), 1000) << "the close sun reaches beyond the far one's box";
    renderLayerFrom(*scene->sun, 8.0);
    EXPECT_EQ(litOutside(layer, drawn()), 0);
  }
}

TEST_F(SceneFrameGlTest, OverlayAddsTheLayerOnceTheGlowHasStarted) {
  SolarScene* scene = build();
  useTestSurface(*scene->sun, 0, 0, 128);  // a blue layer over a yellow sun
  const int x = kWidth / 2;
  const int y = kHeight / 2 + 20;
  scene->renderFrame(60.0f);
  const auto before = windowPixel(x, y);
  scene->renderFrame(1200.0f);
  EXPECT_EQ(windowPixel(x, y)[2], before[2]) << "no layer before the glow starts";
  scene->startSunGlow(60.0f);
  scene->renderFrame(65.0f);    // two draws, progress 0.005 + 0.005
  scene->renderFrame(1200.0f);  // progress 1: full strength
  const auto after = windowPixel(x, y);
  EXPECT_GT(after[2], before[2] + 100);
}

TEST_F(SceneFrameGlTest, PartsThatFailedToBuildAreSkippedAndTheRestDraws) {
  ScopedWorkDir dir;
  ScopedLog log;
  const DisplaySettings s = settings(true, 0);  // every render target incomplete
  SolarScene* scene = createSolarScene(SceneCredits{}, s);
  ASSERT_NE(scene, nullptr);
  const std::vector<std::string> lines = log.lines();
  int failures = 0;
  for (const std::string& line : lines) failures += line.find("FAILED") != std::string::npos;
  EXPECT_EQ(failures, 4) << "three sun targets and the light-shaft target";

  useTestTextures(*scene);
  scene->skybox = nullptr;
  scene->sun->children[3] = nullptr;
  scene->credits = SceneCredits{nullptr, nullptr};
  scene->startLightShafts(58.0f);
  scene->openOrbits(58.0f);
  scene->startSunGlow(58.0f);
  for (float t = 59.0f; t < 61.0f; t += 0.5f) scene->renderFrame(t);
  while (glGetError() != GL_NO_ERROR) {
  }
  EXPECT_GT(windowPixel(kWidth / 2, kHeight / 2)[0], 150) << "the lit sun still shows";

  SolarScene bodiless{};
  bodiless.sizes = scene->sizes;
  bodiless.shafts = scene->shafts;
  bodiless.startLightShafts(1.0f);
  bodiless.renderFrame(2.0f);  // no sun, no skybox: nothing to draw, nothing to crash
  while (glGetError() != GL_NO_ERROR) {
  }
}

TEST_F(SceneFrameGlTest, CreditsAreDrawnLastWithTheFrameTime) {
  SolarScene* scene = build();
  static float drawnAt = -1.0f;
  static CreditsRoll* drawnRoll = nullptr;
  auto* roll = reinterpret_cast<CreditsRoll*>(&drawnAt);
  scene->credits = SceneCredits{roll, [](CreditsRoll* r, float t) {
                                  drawnRoll = r;
                                  drawnAt = t;
                                  GLboolean blend = glIsEnabled(GL_BLEND);
                                  GLint src = 0;
                                  glGetIntegerv(GL_BLEND_SRC, &src);
                                  EXPECT_TRUE(blend);
                                  EXPECT_EQ(src, GL_SRC_ALPHA);
                                }};
  scene->renderFrame(12.5f);
  EXPECT_EQ(drawnAt, 12.5f);
  EXPECT_EQ(drawnRoll, roll);
}

}  // namespace
