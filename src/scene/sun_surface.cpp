// The sun's per-frame layer: three surface passes into the sun's targets, the
// optional copy-bloom-copy chain, and the additive overlay once the glow runs.
//
// State left behind by renderSurface: framebuffer 0, no program, texture unit 0
// active (unit 1 bound to texture 0), lighting and blending disabled, blend function
// (GL_SRC_ALPHA, GL_ONE), viewport at the window size, GL_MODELVIEW current.
#include "gfx/immediate.h"
#include "scene/planet.h"
#include "sys/gl_entry_points.h"

namespace {

void bindTargetAndClear(const RenderTarget& target) {
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target.framebuffer);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Texture unit 1 back to no texture, unit 0 active again.
void releaseUnit1() {
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTextureARB(GL_TEXTURE0);
}

// A quad over a W x H pixel projection with the texture upright (t grows upwards
// like window y). `margin` reaches beyond every edge.
void drawScreenQuad(float w, float h, float margin) {
  glBegin(GL_QUADS);
  glTexCoord2f(0.0f, 1.0f);
  glVertex2f(-margin, -margin);
  glTexCoord2f(0.0f, 0.0f);
  glVertex2f(-margin, h + margin);
  glTexCoord2f(1.0f, 0.0f);
  glVertex2f(w + margin, h + margin);
  glTexCoord2f(1.0f, 1.0f);
  glVertex2f(w + margin, -margin);
  glEnd();
}

}  // namespace

// The sun's sphere placed as the body draw places it, with a pass-specific spin.
void Planet::drawSurfacePass(float t, float spinAngle, float ax, float ay, float az) {
  glPushMatrix();
  glRotatef(turnAngle(t, speed), 0.0f, 1.5f, 0.0f);
  glTranslatef(orbitDistance, 0.0f, 0.0f);
  glRotatef(spinAngle, ax, ay, az);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  mesh.draw();
  glPopMatrix();
}

// Pass 1: the first cloud mask over the sphere.
void Planet::surfacePass1(float t, float spin) {
  glUseProgram(surface.sunspots1);
  glUniform1i(surface.uniforms.pass1Sunspot, 0);
  glDisable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  bindTargetAndClear(targets.firstPass);
  glActiveTextureARB(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, surface.sunspotMask1);
  drawSurfacePass(t, spin, 0.1f, 0.2f, 0.3f);
  glUseProgram(0);
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
}

// Pass 2: the second mask, turning the other way, where both together are bright.
void Planet::surfacePass2(float t, float spin) {
  const SunUniforms& u = surface.uniforms;
  glUseProgram(surface.sunspots2);
  glUniform1i(u.pass2Sunspot, 0);
  glUniform1i(u.pass2FirstPass, 1);
  glUniform1f(u.pass2Width, static_cast<float>(sizes.framebufferWidth));
  glUniform1f(u.pass2Height, static_cast<float>(sizes.framebufferHeight));
  bindTargetAndClear(targets.secondPass);
  glActiveTextureARB(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, surface.sunspotMask2);
  glActiveTextureARB(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, targets.firstPass.colour);
  drawSurfacePass(t, -spin, 0.3f, 0.1f, 0.2f);
  glUseProgram(0);
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
  releaseUnit1();
}

// Pass 3: what pass 2 left, in fire colours.
void Planet::surfacePass3(float t, float spin) {
  const SunUniforms& u = surface.uniforms;
  glUseProgram(surface.sunspots3);
  glUniform1f(u.pass3Width, static_cast<float>(sizes.framebufferWidth));
  glUniform1f(u.pass3Height, static_cast<float>(sizes.framebufferHeight));
  glUniform1i(u.pass3Fire, 0);
  glUniform1i(u.pass3SecondPass, 1);
  bindTargetAndClear(targets.thirdPass);
  glActiveTextureARB(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, surface.fireRamp);
  glActiveTextureARB(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, targets.secondPass.colour);
  drawSurfacePass(t, spin, 0.3f, 0.1f, 0.2f);
  glUseProgram(0);
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
  releaseUnit1();
}

void Planet::renderSurface(float t) {
  const float spin = turnAngle(t, 1.0f);  // (t + 100) x 45 degrees
  glViewport(0, 0, sizes.framebufferWidth, sizes.framebufferHeight);
  glDisable(GL_LIGHTING);
  glMatrixMode(GL_MODELVIEW);
  surfacePass1(t, spin);
  surfacePass2(t, spin);
  surfacePass3(t, spin);
  if (sizes.postprocessing) postProcessSurface();
  glViewport(0, 0, sizes.windowWidth, sizes.windowHeight);
}

namespace {

struct ChainStep {
  const RenderTarget* source;
  const RenderTarget* destination;
};

void runChainStep(const ChainStep& step, float w, float h) {
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, step.destination->framebuffer);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glActiveTextureARB(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, step.source->colour);
  glDrawBuffer(GL_COLOR_ATTACHMENT0_EXT);
  drawScreenQuad(w, h, 0.0f);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
  glUseProgram(0);
}

}  // namespace

// Copy, bloom, copy over the layer; the result ends in firstPass (and thirdPass).
void Planet::postProcessSurface() {
  const SunSurface& s = surface;
  const SunUniforms& u = s.uniforms;
  const float w = static_cast<float>(sizes.framebufferWidth);
  const float h = static_cast<float>(sizes.framebufferHeight);
  glPushMatrix();
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glEnable(GL_TEXTURE_2D);
  glLoadIdentity();
  push_ortho_2d(w, h);  // the viewport is still the framebuffer size

  glUseProgram(s.sunspots4);
  glUniform1i(u.pass4ToBlur, 0);
  glUniform1f(u.pass4Width, w);
  glUniform1f(u.pass4Height, h);
  runChainStep({&targets.thirdPass, &targets.firstPass}, w, h);

  glUseProgram(s.bloom);
  glUniform1i(u.bloomRendered, 0);
  runChainStep({&targets.firstPass, &targets.thirdPass}, w, h);

  glUseProgram(s.sunspots4);
  glUniform1f(u.pass4Width, w);
  glUniform1f(u.pass4Height, h);
  glUniform1i(u.pass4ToBlur, 0);
  runChainStep({&targets.thirdPass, &targets.firstPass}, w, h);

  pop_ortho_2d();
  glPopMatrix();
}

// Adds the layer over the whole window (10 units beyond each edge) scaled by the
// glow progress; writes no depth, so bodies drawn later cover it. Leaves lighting
// enabled, blending disabled and the blend function (GL_SRC_ALPHA, GL_ONE).
void Planet::drawGlowOverlay() {
  const float w = static_cast<float>(sizes.windowWidth);
  const float h = static_cast<float>(sizes.windowHeight);
  const float i = glow.progress;
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  glDisable(GL_LIGHTING);
  glDepthMask(GL_FALSE);
  glPushMatrix();
  glLoadIdentity();
  push_ortho_2d(w, h);
  glColor4f(i, i, i, i);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D,
                sizes.postprocessing ? targets.firstPass.colour : targets.thirdPass.colour);
  drawScreenQuad(w, h, 10.0f);
  pop_ortho_2d();
  glPopMatrix();
  glDepthMask(GL_TRUE);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glEnable(GL_LIGHTING);
  glDisable(GL_BLEND);
}
