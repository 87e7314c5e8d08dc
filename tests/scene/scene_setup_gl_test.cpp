// The scene's construction (its log and body table) and the arithmetic of the
// light-shaft and bloom shaders on uniform inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "gfx/immediate.h"
#include "scene/shader_files.h"
#include "scene/solar_scene.h"
#include "scene_gl_support.h"
#include "support/log_capture.h"

namespace {

class SceneSetupGlTest : public SceneGlTest {};

// Builds the scene in a fresh working directory and checks the log lines it writes during set-up,
// in order and with nothing else between them.
TEST_F(SceneSetupGlTest, LogsItsSetUpLinesInOrder) {
  ScopedWorkDir dir;
  // As run from the repository: the shader files beside the log, so no embedded copy is
  // used (that is logged, and tested with the program's start-up).
  std::filesystem::copy(KELVARON_SOURCE_DIR "/shaders", dir.path() + "/shaders");
  // The log is captured only from here on, so lines from the shader copy above never appear.
  // Everything written while the scene is built must match `expected` exactly.
  ScopedLog log;
  SolarScene* scene = createSolarScene(SceneCredits{}, settings());
  ASSERT_NE(scene, nullptr);
  std::vector<std::string> expected = {
      "Init tesSphere",          "PLANET: Handle Textures",       "PLANET: InitSun",
      "INIT SHADER: Sunspots 1", "INIT SHADER: Sunspots 2",       "INIT SHADER: Sunspots 3",
      "INIT SHADER: Sunspots 4", "INIT SHADER: Sunspots 5",       "INIT SHADER: Bloom",
      "PLANET: Init Sun Fbo",    "PLANET: initSunspotTextures",   "PLANET: Get Uniforms",
      "PLANETS: Init Fbo",       "  Create SkyboxInit tesSphere", "PLANET: Handle Textures"};
  // k runs from 1 to 8, adding eight more tesSphere/texture pairs. Together with the pair that
  // ends the list above, that makes nine pairs after the skybox line, matching the nine children
  // checked in the next test.
  for (int k = 1; k < 9; ++k) {
    expected.push_back("Init tesSphere");
    expected.push_back("PLANET: Handle Textures");
  }
  // The light-shaft program is built last, after every body has been set up.
  expected.push_back("INIT SHADER: GODRAYS");
  EXPECT_EQ(log.lines(), expected);
}

// One expected child of the sun, in the order of `sun.children`: mesh radius, orbit distance,
// speed and texture resource.
struct BodyRow {
  float radius;
  float distance;
  float speed;
  int image;
};

TEST_F(SceneSetupGlTest, BuildsTheSunWithNinePlanetsIdleAndClosed) {
  SolarScene* scene = createSolarScene(SceneCredits{}, settings());
  ASSERT_NE(scene, nullptr);
  const Planet& sun = *scene->sun;
  EXPECT_TRUE(sun.isSun);
  EXPECT_FLOAT_EQ(sun.mesh.radius, 0.5f);
  EXPECT_EQ(sun.textureResource, 147);
  // The sun's orbit scale of 0 puts every planet at the sun's centre until the orbits are opened.
  EXPECT_EQ(sun.orbitScale, 0.0f) << "planets start at the sun's centre";
  const BodyRow rows[9] = {
      {0.02f, 0.48f, 1.1f, 149}, {0.04f, 0.58f, 1.0f, 145}, {0.06f, 0.78f, 0.9f, 148},
      {0.05f, 0.98f, 0.8f, 150}, {0.15f, 1.33f, 0.7f, 151}, {0.10f, 1.73f, 0.6f, 152},
      {0.09f, 2.03f, 0.5f, 154}, {0.08f, 2.33f, 0.4f, 153}, {0.02f, 2.63f, 0.3f, 154},
  };
  // This is an ASSERT rather than an EXPECT, so a wrong count stops the test before the loop reads
  // `children[k]` past the end or compares against a missing row.
  ASSERT_EQ(sun.childCount, 9);
  for (int k = 0; k < 9; ++k) {
    const Planet& p = *sun.children[k];
    EXPECT_FALSE(p.isSun);
    EXPECT_EQ(p.childCount, 0);
    EXPECT_FLOAT_EQ(p.mesh.radius, rows[k].radius) << k;
    EXPECT_FLOAT_EQ(p.orbitDistance, rows[k].distance) << k;
    EXPECT_NEAR(p.speed, rows[k].speed, 1e-6f) << k;
    EXPECT_EQ(p.textureResource, rows[k].image) << k;
    // 3840 is the corner count of a depth-three sphere: 1280 triangles of three corners each, as
    // sphere_geometry_test checks.
    EXPECT_EQ(p.mesh.positions.count, 3840);
  }
  EXPECT_EQ(scene->skybox->size, 100.0f);
  EXPECT_FLOAT_EQ(scene->anim.systemScale, 0.5f);
  EXPECT_EQ(scene->anim.orbitsOpenTime, 1000.0f);
  EXPECT_FALSE(scene->anim.lightShaftsOn);
  EXPECT_FALSE(sun.glow.started);
  EXPECT_FLOAT_EQ(scene->shafts.weight, 5.65f);
  EXPECT_FLOAT_EQ(scene->shafts.exposure, 0.0014f);
  EXPECT_FLOAT_EQ(scene->shafts.density, 0.84f);
  EXPECT_EQ(scene->shafts.decay, 1.0f);
  for (GLint location :
       {scene->shafts.lightPositionLocation, scene->shafts.weightLocation, scene->shafts.textureLocation,
        sun.layer.surface.uniforms.pass2FirstPass, sun.layer.surface.uniforms.pass3SecondPass,
        sun.layer.surface.uniforms.bloomRendered, sun.layer.surface.uniforms.pass4ToBlur}) {
    // `glGetUniformLocation` gives -1 for a name the linked program lacks. A value of 0 or more
    // means each uniform the scene looked up was found.
    EXPECT_GE(location, 0);
  }
}

// Runs a fragment-only program over a 64 x 64 float target whose source is a
// uniform texture of value v, and returns the centre texel.
class ShaderArithmeticGlTest : public SceneGlTest {
 protected:
  static constexpr int kSize = 64;

  // Fills a source target with v by clearing it, then draws one quad over the whole destination
  // through `program`, which samples the source. Returns the destination's texel at (32, 32).
  std::array<float, 4> run(GLuint program, float v) {
    RenderTarget source{};
    RenderTarget destination{};
    create_render_target(&source, kSize, kSize, kRenderTargetRgb16f, nullptr);
    create_render_target(&destination, kSize, kSize, kRenderTargetRgb16f, nullptr);
    glViewport(0, 0, kSize, kSize);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, source.framebuffer);
    glClearColor(v, v, v, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, destination.framebuffer);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // With depth testing and blending off, the shader's output is written as it is, not tested
    // against depth or mixed with the destination's cleared zeros.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, source.colour);
    glUseProgram(program);  // its uniforms were set by the caller
    push_ortho_2d(kSize, kSize);
    // The texture coordinates put t = 1 at y = 0, flipping the source vertically. With a uniform
    // source every texel reads v, so the flip does not change the result.
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1);
    glVertex2f(0, 0);
    glTexCoord2f(0, 0);
    glVertex2f(0, kSize);
    glTexCoord2f(1, 0);
    glVertex2f(kSize, kSize);
    glTexCoord2f(1, 1);
    glVertex2f(kSize, 0);
    glEnd();
    pop_ortho_2d();
    glUseProgram(0);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    // Puts the viewport back to the window's size for whatever draws after this helper.
    glViewport(0, 0, kWidth, kHeight);
    return readTargetPixel(destination, kSize / 2, kSize / 2);
  }
};

// An input level v and the factor k that the bloom is expected to apply in v's band.
struct BloomCase {
  float v;
  float k;
};

TEST_F(ShaderArithmeticGlTest, BloomOfAUniformInputIs144VSquaredKPlusV) {
  GLuint bloom = 0;
  buildProgramFromFiles(&bloom, nullptr, "shaders\\bloom.fs", "Bloom");
  // The factor steps down at red 0.3 and 0.5, each edge belonging to the upper band.
  // 0.3 itself has no half-float value: the inputs either side are the nearest ones.
  const float belowPoint3 = 1228.0f / 4096.0f;
  // In [0.25, 0.5), half floats are 2^-12 = 1/4096 apart. Since 0.3 × 4096 = 1228.8, these two
  // inputs are the half values just below and just above 0.3.
  const float abovePoint3 = 1229.0f / 4096.0f;
  for (const BloomCase& c : {BloomCase{0.2f, 0.012f},
                             {belowPoint3, 0.012f},
                             {abovePoint3, 0.009f},
                             {0.4f, 0.009f},
                             {0.5f, 0.0075f},
                             {0.8f, 0.0075f}}) {
    glUseProgram(bloom);
    glUniform1i(glGetUniformLocationARB(bloom, "bgl_RenderedTexture"), 0);
    const auto out = run(bloom, c.v);
    // For example, v = 0.2 and k = 0.012 give 144 × 0.04 × 0.012 + 0.2 = 0.06912 + 0.2 = 0.26912.
    const float expected = 144.0f * c.v * c.v * c.k + c.v;
    // The tolerance is relative: 0.2% of the expected value, about four times a half float's
    // relative step of 2^-11.
    EXPECT_NEAR(out[0], expected, 2e-3f * expected) << c.v;
    EXPECT_NEAR(out[2], expected, 2e-3f * expected) << c.v;
  }
}

TEST_F(ShaderArithmeticGlTest, LightShaftsSumOneHundredSamplesTimesWeightAndExposure) {
  GLuint godrays = 0;
  buildProgramFromFiles(&godrays, nullptr, "shaders\\godrays.fs", "GODRAYS");
  // A second weight checks that the output scales linearly with weight.
  for (float weight : {5.65f, 2.0f}) {
    glUseProgram(godrays);
    glUniform2f(glGetUniformLocationARB(godrays, "lightPositionOnScreen"), 0.5f, 0.5f);
    glUniform1f(glGetUniformLocationARB(godrays, "exposure"), 0.0014f);
    glUniform1f(glGetUniformLocationARB(godrays, "decay"), 1.0f);
    glUniform1f(glGetUniformLocationARB(godrays, "density"), 0.84f);
    glUniform1f(glGetUniformLocationARB(godrays, "weight"), weight);
    glUniform1i(glGetUniformLocationARB(godrays, "myTexture"), 0);
    const auto out = run(godrays, 0.5f);
    // With decay 1 and a uniform source of 0.5, each of the 100 samples contributes 0.5, so
    // density drops out. For weight 5.65: 100 × 0.0014 × 5.65 × 0.5 = 0.3955; for weight 2: 0.14.
    EXPECT_NEAR(out[0], 100.0f * 0.0014f * weight * 0.5f, 1e-3f) << weight;
    EXPECT_NEAR(out[2], 100.0f * 0.0014f * weight * 0.5f, 1e-3f) << weight;
  }
}

}  // namespace
