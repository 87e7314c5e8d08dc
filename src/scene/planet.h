// A body of the solar system: a textured sphere that turns about its parent and
// carries its children. The sun is the root of the tree and also owns the animated
// surface layer (sun_surface.h). Main thread, GL context current.
#pragma once
#include <GL/gl.h>

#include <cstdint>

#include "scene/sun_surface.h"
#include "scene/tes_sphere.h"
#include "scene/view_sizes.h"

// Glow of a body's surface layer: started once, its progress then grows on every
// draw of the body by the fraction of 1000 seconds elapsed since the start.
struct GlowState {
  bool started;
  float startTime;
  float progress;
};

// Starts the glow at t; a second start changes nothing.
void startGlow(GlowState& glow, float t);
// One draw's advance: progress += (t - start) / 1000 until that fraction reaches 1,
// then progress = 1. As a colour intensity it saturates at 1 either way.
void advanceGlow(GlowState& glow, float t);

struct Planet {
  float speed;     // angle factor of the turn about the parent
  tesSphere mesh;  // radius of the body, depth 3
  // The same sphere subdivided once less, for the planets' silhouettes in fast
  // quality: black discs a few dozen pixels tall at most, where a quarter of the
  // triangles draws nearly the same disc. Empty for the sun, whose mesh is large on
  // screen.
  tesSphere coarseMesh;
  float orbitDistance;  // from the parent's centre at full orbit scale
  int32_t textureResource;
  int32_t childCount;
  bool isSun;  // drawn textured (not black) in the silhouette pass
  GLuint texture;
  GlowState glow;
  float orbitScale;  // multiplies the orbit distance; handed down to the children
  // Fast quality: leaves out the triangles on the far side of the sphere, which the
  // near side covers (the same picture but for a few rim pixels a level apart, for
  // half the driver's work on the bodies), and draws the planets' silhouettes with
  // their coarse mesh.
  // Handed down to the children.
  bool fastDetail;
  // Where the sphere stood in the last silhouette draw, as fractions of the target.
  LayerBox silhouetteBox;
  Planet** children;  // childCount slots, filled by the scene set-up; a null slot is skipped
  SunLayer layer;     // sun only

  // Logs "PLANET: Handle Textures" and makes the surface texture (repeating).
  void handleTextures();
  // Draws the body and, recursively, its children. In the silhouette pass the
  // planets are opaque black without touching the texture state; the sun is drawn
  // textured in white either way. Once the glow has started, the sun layer is added
  // after the mesh (drawGlowOverlay), which leaves lighting on and blending off.
  void draw(float t, bool silhouette);
  void startGlow(float t) { ::startGlow(glow, t); }

  // The sun's layer (sun_surface.h), placed where this body stands at t.
  void InitSun(const ViewSizes& viewSizes) { layer.init(viewSizes); }
  void renderSurface(float t);
  void drawGlowOverlay() { layer.drawGlowOverlay(glow.progress); }

 private:
  void drawMesh(bool silhouette) const;
};

// Adds the silhouette box of `body` and of all its descendants, each grown by the
// texels a linear filter and rounding to pixels add in a target of width x height.
void collectSilhouetteBoxes(const Planet& body, BrightBoxes& boxes, int width, int height);

// The turn of a body about its parent at time t, in degrees: (t + 100) x 45 x speed.
float turnAngle(float t, float speed);

// Makes a body with its mesh (logs "Init tesSphere") and texture. Orbit scale 1,
// glow not started, `childCount` empty child slots. Null if out of memory.
Planet* createPlanet(float radius, bool isSun, float orbitDistance, int32_t childCount,
                     int32_t textureResource, float speed);
