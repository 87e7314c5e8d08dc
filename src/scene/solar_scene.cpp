// The scene's frame and its music events.
#include "scene/camera.h"
#include "scene/lights.h"
#include "scene/pass_probe.h"
#include "scene/solar_scene.h"
#include "sys/gl_entry_points.h"

void SolarScene::startSunGlow(float t) {
  if (sun != nullptr) sun->startGlow(t);
}

void fireSceneEvent(SolarScene& scene, SceneEvent event, float t) {
  switch (event) {
    case SceneEvent::StartLightShafts: scene.startLightShafts(t); break;
    case SceneEvent::OpenOrbits: scene.openOrbits(t); break;
    case SceneEvent::StartSunGlow: scene.startSunGlow(t); break;
    case SceneEvent::PulseLightShafts: scene.pulseLightShafts(t); break;
  }
}

void dispatchRowEvents(SolarScene& scene, const XmNote* cells, int channelCount, float t) {
  SceneEvent fired[kTriggerRuleCount];
  const int count = matchTriggers(cells, channelCount, fired);
  for (int i = 0; i < count; ++i) fireSceneEvent(scene, fired[i], t);
}

// The sun layer's passes, then the body tree in silhouette into the light-shaft
// target: the sun textured, the planets black, unlit and unblended (until the glow
// starts, whose overlay lands here too and turns lighting on for what follows).
void SolarScene::drawSilhouettes(float t, float s) {
  glPushMatrix();
  glScalef(s, s, s);
  if (sun != nullptr) sun->renderSurface(t);
  glViewport(0, 0, sizes.framebufferWidth, sizes.framebufferHeight);
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, shafts.godraysTarget.framebuffer);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (sun != nullptr) sun->draw(t, true);
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
  glViewport(0, 0, sizes.windowWidth, sizes.windowHeight);
  glPopMatrix();
  scenePassDone(ScenePass::Bodies);
}

// Where the silhouette just drawn can be bright: the sun with its glow, and the
// planets, which the glow's lighting leaves lit (black before it).
void SolarScene::findBrightBoxes() {
  shafts.bright.clear();
  if (sun == nullptr) return;
  shafts.bright.add(sun->layer.brightBox());
  for (int32_t i = 0; i < sun->childCount; ++i) {
    const Planet* child = sun->children[i];
    if (child != nullptr)
      collectSilhouetteBoxes(*child, shafts.bright, sizes.framebufferWidth, sizes.framebufferHeight);
  }
}

void SolarScene::drawLitBodies(float t, float s) {
  glEnable(GL_LIGHTING);
  glClear(GL_DEPTH_BUFFER_BIT);
  glPushMatrix();
  glScalef(s, s, s);
  if (sun != nullptr) sun->draw(t, false);
  glPopMatrix();
  scenePassDone(ScenePass::Bodies);
}

void SolarScene::advanceWithoutDrawing(float t) {
  advanceLightShafts(anim, shafts.weight, t);
  if (sun == nullptr) return;
  sun->orbitScale = orbitScaleAt(anim, sun->orbitScale, t);
  // The glow advances on every draw of the sun: the silhouette and the lit pass.
  if (sun->glow.started) {
    advanceGlow(sun->glow, t);
    advanceGlow(sun->glow, t);
  }
}

void SolarScene::renderFrame(float t) {
  setMaterial();
  setLight0();
  setLight1();
  setLight3();
  glDisable(GL_BLEND);
  glDisable(GL_LIGHTING);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  advanceLightShafts(anim, shafts.weight, t);

  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  placeCamera(&eye, &centre, &up, skybox, t);
  glRotatef(-t * 10.0f, 0.0f, 0.0f, 1.0f);  // the whole scene rolls, skybox included
  if (sun != nullptr) {
    sun->orbitScale = orbitScaleAt(anim, sun->orbitScale, t);
    sun->fastDetail = shafts.quality == ShaftQuality::Fast;
    sun->layer.fastQuality = shafts.quality == ShaftQuality::Fast;
  }

  glPushMatrix();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (skybox != nullptr) skybox->draw(t);
  glPopMatrix();
  scenePassDone(ScenePass::Sky);

  const float s = anim.systemScale;
  glPushMatrix();
  drawSilhouettes(t, s);
  findBrightBoxes();
  drawLitBodies(t, s);
  glPopMatrix();

  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  if (anim.lightShaftsOn) drawLightShafts(shafts);
  scenePassDone(ScenePass::LightShafts);
  if (credits.roll != nullptr && credits.draw != nullptr) credits.draw(credits.roll, t);
  scenePassDone(ScenePass::Credits);
  glPopMatrix();
}
