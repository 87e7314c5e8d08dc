// The sun's per-frame layer: three surface passes into the sun's targets, the
// optional copy-bloom-copy chain, and the additive overlay once the glow runs.
//
// State left behind by renderSurface: framebuffer 0, no program, texture unit 0
// active (unit 1 bound to texture 0), lighting and blending disabled, blend function
// (GL_SRC_ALPHA, GL_ONE), viewport at the window size, GL_MODELVIEW current.
#include "scene/sun_surface.h"

#include <algorithm>

#include "gfx/immediate.h"
#include "scene/pass_probe.h"
#include "sys/gl_entry_points.h"

namespace {

// The glow overlay's quad reaches this many units beyond each window edge.
constexpr double kOverlayMargin = 10.0;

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

}  // namespace

void drawLayerQuad(float w, float h, float margin) {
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

// The sun's sphere placed as the body draw places it, with a pass-specific spin; only
// its near side when asked.
void SunLayer::drawPass(const SunPlacement& at, float spinAngle, float ax, float ay, float az,
                        bool nearSide) {
  glPushMatrix();
  glRotatef(at.turn, 0.0f, 1.5f, 0.0f);
  glTranslatef(at.orbitDistance, 0.0f, 0.0f);
  glRotatef(spinAngle, ax, ay, az);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  if (nearSide) {
    at.mesh->drawNearSide();
  } else {
    at.mesh->draw();
  }
  glPopMatrix();
}

// Pass 1: the first cloud mask over the sphere. The near side hides the far one (but
// for rim pixels), so fast quality leaves the far side out.
void SunLayer::pass1(const SunPlacement& at) {
  glUseProgram(surface.sunspots1);
  glUniform1i(surface.uniforms.pass1Sunspot, 0);
  glDisable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  bindTargetAndClear(targets.firstPass);
  glActiveTextureARB(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, surface.sunspotMask1);
  drawPass(at, at.spin, 0.1f, 0.2f, 0.3f, fastQuality);
  glUseProgram(0);
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
}

// Pass 2: the second mask, turning the other way, where both together are bright.
void SunLayer::pass2(const SunPlacement& at) {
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
  drawPass(at, -at.spin, 0.3f, 0.1f, 0.2f);
  glUseProgram(0);
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
  releaseUnit1();
}

// Pass 3: what pass 2 left, in fire colours. Its shader reads only the pixel of pass 2
// under it, so whichever side of the sphere covers a pixel, the pixel gets the same
// colour: fast quality draws one quad over the disc's box instead of the sphere
// (rim pixels aside, the same picture).
void SunLayer::pass3(const SunPlacement& at) {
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
  if (fastQuality) {
    drawOverDisc();
  } else {
    drawPass(at, at.spin, 0.3f, 0.1f, 0.2f);
  }
  glUseProgram(0);
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
  releaseUnit1();
}

// A quad over the target within the disc's box, the passes' scissor put back after.
void SunLayer::drawOverDisc() {
  const float w = static_cast<float>(sizes.framebufferWidth);
  const float h = static_cast<float>(sizes.framebufferHeight);
  beginScissor(chainRect());
  glPushMatrix();
  glLoadIdentity();
  push_ortho_2d(w, h);
  drawLayerQuad(w, h, 0.0f);
  pop_ortho_2d();
  glPopMatrix();
  beginScissor(passRect);
}

void SunLayer::render(const SunPlacement& at) {
  glViewport(0, 0, sizes.framebufferWidth, sizes.framebufferHeight);
  glDisable(GL_LIGHTING);
  glMatrixMode(GL_MODELVIEW);
  findBox(*at.mesh);
  // The passes draw inside the disc, but the bloom reads the first target up to its
  // reach beyond the box and the overlay a few texels beyond it. And the whole layer
  // is read: the planets drawn after the glow's overlay in the silhouette pass take it
  // as their texture. Clearing what is read this frame and what was read (and so
  // written) last frame leaves the targets as a whole clear would, black outside.
  const PixelRect read = readRect();
  passRect = boundingRect(read, lastRead);
  lastRead = read;
  beginScissor(passRect);
  pass1(at);
  pass2(at);
  pass3(at);
  endScissor();
  scenePassDone(ScenePass::SunPasses);
  if (sizes.postprocessing && fastQuality) {
    postProcessFast();
  } else if (sizes.postprocessing) {
    postProcess();
  }
  glViewport(0, 0, sizes.windowWidth, sizes.windowHeight);
}

// The layer is black outside the sun's disc, and the bloom spreads it by its reach
// at most: that box is all the chain and the overlays need to touch. The passes
// draw the sphere (radius mesh.radius) about the origin of the current modelview,
// whatever their spin, so its projected disc bounds all three.
void SunLayer::findBox(const tesSphere& mesh) {
  if (everywhere) {
    box = kWholeLayer;
    return;
  }
  GLdouble modelview[16];
  GLdouble projection[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  const LayerBox disc = projectedSphereBox(modelview, projection, mesh.radius);
  box = grownBox(disc, kBloomReach, kFilterTexels, sizes.framebufferWidth, sizes.framebufferHeight);
}

namespace {

struct ChainStep {
  const RenderTarget* source;
  const RenderTarget* destination;
};

void runChainStep(const ChainStep& step, float w, float h, ScenePass pass) {
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, step.destination->framebuffer);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glActiveTextureARB(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, step.source->colour);
  glDrawBuffer(GL_COLOR_ATTACHMENT0_EXT);
  drawLayerQuad(w, h, 0.0f);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
  glUseProgram(0);
  scenePassDone(pass);
}

}  // namespace

PixelRect SunLayer::readRect() const {
  const int32_t w = sizes.framebufferWidth;
  const int32_t h = sizes.framebufferHeight;
  return pixelRect(grownBox(box, kBloomReach, kFilterTexels, w, h), w, h, 1);
}

LayerBox SunLayer::brightBox() const {
  const int32_t w = sizes.framebufferWidth;
  const int32_t h = sizes.framebufferHeight;
  const LayerBox overlay = overlayReach();
  // The overlay's scissor rounds outwards by two pixels; kFilterTexels more covers that.
  const LayerBox both{std::min(box.x0, overlay.x0), std::min(box.y0, overlay.y0),
                      std::max(box.x1, overlay.x1), std::max(box.y1, overlay.y1)};
  return grownBox(both, 0.0, kFilterTexels, w, h);
}

LayerBox SunLayer::overlayReach() const {
  const LayerBox onLayer = grownBox(box, 0.0, kFilterTexels, sizes.framebufferWidth, sizes.framebufferHeight);
  return overlayBox(onLayer, sizes.windowWidth, sizes.windowHeight, kOverlayMargin);
}

PixelRect SunLayer::chainRect() const {
  return pixelRect(box, sizes.framebufferWidth, sizes.framebufferHeight, 1);
}

// Copy, bloom, copy over the layer; the result ends in firstPass (and thirdPass).
void SunLayer::postProcess() {
  const SunSurface& s = surface;
  const SunUniforms& u = s.uniforms;
  const float w = static_cast<float>(sizes.framebufferWidth);
  const float h = static_cast<float>(sizes.framebufferHeight);
  glPushMatrix();
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glEnable(GL_TEXTURE_2D);
  glLoadIdentity();
  push_ortho_2d(w, h);  // the viewport is still the framebuffer size
  // Outside the box every step would write black over black (the surface passes
  // left the targets black there), so the clears and quads stop at its edge.
  beginScissor(chainRect());

  glUseProgram(s.sunspots4);
  glUniform1i(u.pass4ToBlur, 0);
  glUniform1f(u.pass4Width, w);
  glUniform1f(u.pass4Height, h);
  runChainStep({&targets.thirdPass, &targets.firstPass}, w, h, ScenePass::ChainCopy);

  glUseProgram(s.bloom);
  glUniform1i(u.bloomRendered, 0);
  runChainStep({&targets.firstPass, &targets.thirdPass}, w, h, ScenePass::Bloom);

  glUseProgram(s.sunspots4);
  glUniform1f(u.pass4Width, w);
  glUniform1f(u.pass4Height, h);
  glUniform1i(u.pass4ToBlur, 0);
  runChainStep({&targets.thirdPass, &targets.firstPass}, w, h, ScenePass::ChainCopy);

  endScissor();
  pop_ortho_2d();
  glPopMatrix();
}

// Adds the layer over the whole window (10 units beyond each edge) scaled by the
// glow progress; writes no depth, so bodies drawn later cover it. Only the part of
// the window where the layer's box lands is touched (elsewhere it would add zero),
// in whatever viewport is current: the window's, or the light-shaft target's in the
// silhouette pass. Leaves lighting enabled, blending disabled and the blend function
// (GL_SRC_ALPHA, GL_ONE).
void SunLayer::drawGlowOverlay(float progress) {
  scenePassDone(ScenePass::Bodies);
  const float w = static_cast<float>(sizes.windowWidth);
  const float h = static_cast<float>(sizes.windowHeight);
  const float i = progress;
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  beginScissor(pixelRect(overlayReach(), viewport[2], viewport[3], 2));
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  glDisable(GL_LIGHTING);
  glDepthMask(GL_FALSE);
  glPushMatrix();
  glLoadIdentity();
  push_ortho_2d(w, h);
  glColor4f(i, i, i, i);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, sizes.postprocessing ? targets.firstPass.colour : targets.thirdPass.colour);
  drawLayerQuad(w, h, static_cast<float>(kOverlayMargin));
  pop_ortho_2d();
  glPopMatrix();
  endScissor();
  glDepthMask(GL_TRUE);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glEnable(GL_LIGHTING);
  glDisable(GL_BLEND);
  scenePassDone(ScenePass::GlowOverlay);
}
