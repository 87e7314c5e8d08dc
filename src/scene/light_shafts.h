// Light shafts: every frame the body tree is drawn in silhouette into godraysTarget
// (the sun bright, the planets black); while the music has them switched on, a
// full-window pass smears that image towards the sun's screen position and adds it
// to the picture. Main thread, GL context current.
#pragma once
#include <GL/gl.h>

#include "gfx/render_target.h"
#include "gfx/vec.h"
#include "scene/view_sizes.h"

struct LightShafts {
  RenderTarget godraysTarget;  // framebuffer size, 8-bit RGBA
  GLuint program;              // "GODRAYS", fragment stage only
  GLint lightPositionLocation, exposureLocation, decayLocation, densityLocation, weightLocation,
      textureLocation;
  Vec2 lightPosition;  // the sun's window position as fractions, set by each draw
  float exposure;
  float decay;
  float density;
  float weight;  // animated by the scene frame between 3.65 and 50
  ViewSizes sizes;
};

// Logs "PLANETS: Init Fbo" and creates the target ("PLANETS: INIT FBO FAILED..."
// when it is incomplete).
void initFbo(LightShafts& shafts, const ViewSizes& sizes);
// Builds "GODRAYS", stores the parameters and looks up the six uniform locations.
void setUpLightShafts(LightShafts& shafts);

// Window position of the modelview origin as fractions of the viewport (y up),
// z the window depth, from the current matrices and viewport.
Vec3 screenPosition();

// Adds the light-shaft image over the window, blended as the caller has set it
// (GL_SRC_ALPHA, GL_ONE). Expects the camera alone on the modelview matrix, so that
// the origin is the sun's centre. Leaves no program current and the matrices as
// they were; texture unit 0 keeps the target's colour texture bound.
void drawLightShafts(LightShafts& shafts);
