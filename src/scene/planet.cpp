#include "scene/planet.h"

#include <new>

#include "gfx/texture.h"
#include "sys/gl_entry_points.h"
#include "sys/log.h"

void startGlow(GlowState& glow, float t) {
  if (glow.started) return;
  glow.progress = 0.0f;
  glow.started = true;
  glow.startTime = t;
}

void advanceGlow(GlowState& glow, float t) {
  const float x = (t - glow.startTime) * 0.001f;
  if (x < 1.0f) {
    glow.progress += x;
  } else {
    glow.progress = 1.0f;
  }
}

float turnAngle(float t, float speed) {
  return static_cast<float>((static_cast<double>(t) + 100.0) * 45.0 * speed);
}

// The layer's sphere turns about the parent as the body does, and spins at the rate
// of a body of speed 1: (t + 100) x 45 degrees.
void Planet::renderSurface(float t) {
  layer.render(SunPlacement{&mesh, turnAngle(t, speed), orbitDistance, turnAngle(t, 1.0f)});
}

Planet* createPlanet(float radius, bool isSun, float orbitDistance, int32_t childCount,
                     int32_t textureResource, float speed) {
  Planet* planet = new (std::nothrow) Planet{};
  if (planet == nullptr) return nullptr;
  planet->orbitScale = 1.0f;
  planet->speed = speed;
  planet->textureResource = textureResource;
  planet->orbitDistance = orbitDistance;
  planet->isSun = isSun;
  if (childCount > 0) {
    planet->children = new (std::nothrow) Planet* [childCount] {};
    planet->childCount = planet->children != nullptr ? childCount : 0;
  }
  planet->mesh.init(radius, 3);
  if (!isSun) {
    // Made whatever the quality, so that a switch never builds during a frame; the log
    // keeps the lines it had before there were coarse meshes.
    log_pause(true);
    planet->coarseMesh.init(radius, 2);
    log_pause(false);
  }
  planet->handleTextures();
  return planet;
}

void Planet::handleTextures() {
  log_printf("PLANET: Handle Textures\n");
  create_jpg_texture(&texture, static_cast<uint16_t>(textureResource), GL_REPEAT);
}

void Planet::drawMesh(bool silhouette) const {
  if (!fastDetail) {
    mesh.draw();
    return;
  }
  (silhouette && coarseMesh.drawnIndices > 0 ? coarseMesh : mesh).drawNearSide();
}

namespace {

// The bounds of a sphere of `radius` about the modelview origin in the current
// viewport, as fractions of it.
LayerBox projectedBox(float radius) {
  GLdouble modelview[16];
  GLdouble projection[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  return projectedSphereBox(modelview, projection, radius);
}

}  // namespace

void collectSilhouetteBoxes(const Planet& body, BrightBoxes& boxes, int width, int height) {
  boxes.add(grownBox(body.silhouetteBox, 0.0, kFilterTexels, width, height));
  for (int32_t i = 0; i < body.childCount; ++i) {
    if (body.children[i] != nullptr) collectSilhouetteBoxes(*body.children[i], boxes, width, height);
  }
}

void Planet::draw(float t, bool silhouette) {
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glRotatef(turnAngle(t, speed), 0.0f, 1.5f, 0.0f);
  glTranslatef(orbitDistance * orbitScale, 0.0f, 0.0f);
  glRotatef(90.0f, 1.0f, 0.0f, 0.0f);  // the mesh's +z pole (t = 1) along -y
  if (silhouette) silhouetteBox = projectedBox(mesh.radius);
  if (silhouette && !isSun) {
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
  } else {
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
  }
  drawMesh(silhouette);
  if (glow.started) {
    advanceGlow(glow, t);
    drawGlowOverlay();
  }
  glRotatef(90.0f, -1.0f, 0.0f, 0.0f);
  for (int32_t i = 0; i < childCount; ++i) {
    Planet* child = children[i];
    if (child == nullptr) continue;
    child->orbitScale = orbitScale;
    child->fastDetail = fastDetail;
    child->draw(t, silhouette);
  }
  glPopMatrix();
}
