#include "scene/light_shafts.h"

#include <chrono>

#include "gfx/immediate.h"
#include "scene/scene_animation.h"
#include "scene/shader_files.h"
#include "sys/gl_entry_points.h"
#include "sys/log.h"

void initFbo(LightShafts& shafts, const ViewSizes& sizes) {
  shafts.sizes = sizes;
  log_printf("PLANETS: Init Fbo\n");
  create_render_target(&shafts.godraysTarget, sizes.framebufferWidth, sizes.framebufferHeight,
                       kRenderTargetRgba8, "PLANETS: INIT FBO FAILED...\n");
}

namespace {
// Also after the program was rebuilt: a new program may place its uniforms elsewhere.
void findLightShaftUniforms(void* owner) {
  LightShafts& shafts = *static_cast<LightShafts*>(owner);
  const GLuint p = shafts.program;
  shafts.lightPositionLocation = glGetUniformLocationARB(p, "lightPositionOnScreen");
  shafts.exposureLocation = glGetUniformLocationARB(p, "exposure");
  shafts.decayLocation = glGetUniformLocationARB(p, "decay");
  shafts.densityLocation = glGetUniformLocationARB(p, "density");
  shafts.weightLocation = glGetUniformLocationARB(p, "weight");
  shafts.textureLocation = glGetUniformLocationARB(p, "myTexture");
}
}  // namespace

void setUpLightShafts(LightShafts& shafts) {
  buildProgramFromFiles(&shafts.program, nullptr, "shaders\\godrays.fs", "GODRAYS",
                        ProgramUser{&findLightShaftUniforms, &shafts});
  shafts.exposure = 0.0014f;
  shafts.decay = 1.0f;
  shafts.density = 0.84f;
  shafts.weight = kLightShaftWeightStart;
  findLightShaftUniforms(&shafts);
}

Vec3 screenPosition() {
  GLdouble modelview[16];
  GLdouble projection[16];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  GLdouble wx = 0.0;
  GLdouble wy = 0.0;
  GLdouble wz = 0.0;
  gluProject(0.0, 0.0, 0.0, modelview, projection, viewport, &wx, &wy, &wz);
  // The viewport's origin is not subtracted: the scene's viewports start at (0, 0).
  return Vec3{static_cast<float>(wx) / static_cast<float>(viewport[2]),
              static_cast<float>(wy) / static_cast<float>(viewport[3]), static_cast<float>(wz)};
}

// One quad over a viewport of w x h with the top-left origin of push_ortho_2d. Texture
// t grows upwards like window y, so the light position and the texture coordinates
// share one frame.
void drawShaftQuad(float w, float h) {
  push_ortho_2d(w, h);
  glBegin(GL_QUADS);
  glTexCoord2f(0.0f, 1.0f);
  glVertex2f(0.0f, 0.0f);
  glTexCoord2f(0.0f, 0.0f);
  glVertex2f(0.0f, h);
  glTexCoord2f(1.0f, 0.0f);
  glVertex2f(w, h);
  glTexCoord2f(1.0f, 1.0f);
  glVertex2f(w, 0.0f);
  glEnd();
  pop_ortho_2d();
}

namespace {
void drawExactLightShafts(LightShafts& shafts) {
  glUseProgram(shafts.program);
  glUniform2f(shafts.lightPositionLocation, shafts.lightPosition.u, shafts.lightPosition.v);
  glUniform1f(shafts.exposureLocation, shafts.exposure);
  glUniform1f(shafts.decayLocation, shafts.decay);
  glUniform1f(shafts.densityLocation, shafts.density);
  glUniform1f(shafts.weightLocation, shafts.weight);
  glUniform1i(shafts.textureLocation, 0);

  glPushMatrix();
  glLoadIdentity();
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glEnable(GL_TEXTURE_2D);
  glActiveTextureARB(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shafts.godraysTarget.colour);
  drawShaftQuad(static_cast<float>(shafts.sizes.windowWidth), static_cast<float>(shafts.sizes.windowHeight));
  glPopMatrix();
  glUseProgram(0);
}
}  // namespace

void drawLightShafts(LightShafts& shafts) {
  const Vec3 light = screenPosition();
  shafts.lightPosition = Vec2{light.x, light.y};
  if (shafts.quality == ShaftQuality::Fast && shafts.fast.made) {
    drawFastLightShafts(shafts);
  } else {
    drawExactLightShafts(shafts);
  }
}

double timeExactLightShafts(LightShafts& shafts) {
  using Clock = std::chrono::steady_clock;
  const Vec2 saved = shafts.lightPosition;
  shafts.lightPosition = Vec2{0.5f, 0.5f};  // where the camera keeps the sun
  glMatrixMode(GL_MODELVIEW);               // the composite pushes and pops the modelview matrix
  // Whatever the loading screen left (a scissor box, the depth buffer) must not spare
  // the driver any pixel: every one is drawn, as in a frame.
  glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_VIEWPORT_BIT);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_STENCIL_TEST);
  glViewport(0, 0, shafts.sizes.windowWidth, shafts.sizes.windowHeight);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  double ms = 0.0;
  for (int pass = 0; pass < 2; ++pass) {
    glFinish();
    const Clock::time_point start = Clock::now();
    drawExactLightShafts(shafts);
    glFinish();
    ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }
  glPopAttrib();
  shafts.lightPosition = saved;
  return ms;
}
