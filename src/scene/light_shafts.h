// Light shafts: every frame the body tree is drawn in silhouette into godraysTarget
// (the sun bright, the planets black); while the music has them switched on, a
// full-window pass smears that image towards the sun's screen position and adds it
// to the picture. Main thread, GL context current.
#pragma once
#include <GL/gl.h>

#include "gfx/render_target.h"
#include "gfx/vec.h"
#include "scene/sun_bounds.h"
#include "scene/view_sizes.h"

// How the composite is drawn. Exact: every window pixel walks the silhouette image in
// 100 taps. Fast: a few taps per pixel of a smaller target, stretched over the window;
// the picture stays close to the exact one (within 40 dB) at a fraction of the cost.
// The scene's frame takes other such short cuts in fast quality (the bodies' far
// sides culled); exact is the picture bit for bit.
enum class ShaftQuality { Exact, Fast };

// One program of the fast composite and its uniforms (-1 where it has none).
struct FastShaftStage {
  GLuint program;
  GLint lightPositionLocation, textureLocation, placesLocation, weightsLocation, exposureLocation,
      weightLocation;
};

// The fast composite's own objects, made when fast quality is first chosen.
struct FastLightShafts {
  bool made;
  RenderTarget blurred;        // the silhouette blurred along the lines to the light
  RenderTarget blurredCoarse;  // the same at a fraction of its size, for the coarse walk
  RenderTarget target;         // the walk near the light, a fraction of the window's size
  RenderTarget coarse;         // the walk away from it, at a fraction of that size
  int32_t blurredWidth, blurredHeight, blurredCoarseWidth, blurredCoarseHeight;
  int32_t width, height, coarseWidth, coarseHeight;
  int32_t divisor, coarseDivisor;      // window pixels to a texel of target, of coarse
  FastShaftStage blur, walk, stretch;  // "GODRAYS BLUR", "GODRAYS WALK", "GODRAYS STRETCH"
};

struct LightShafts {
  RenderTarget godraysTarget;  // framebuffer size, 8-bit RGBA
  GLuint program;              // "GODRAYS", fragment stage only
  GLint lightPositionLocation, exposureLocation, decayLocation, densityLocation, weightLocation,
      textureLocation;
  ShaftQuality quality;  // Exact unless asked otherwise
  FastLightShafts fast;
  Vec2 lightPosition;  // the sun's window position as fractions, set by each draw
  float exposure;
  float decay;
  float density;
  float weight;  // animated by the scene frame between 3.65 and 50
  // Where the silhouette can be anything but black, in fractions of godraysTarget:
  // the sun with its glow, and the planets, which the glow's lighting brightens. Set
  // by the scene each frame; one box of the whole target when nobody knows better.
  // Only the fast composite reads them.
  BrightBoxes bright;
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

// Chooses how drawLightShafts draws from now on; the fast objects are made the first
// time they are needed.
void setLightShaftQuality(LightShafts& shafts, ShaftQuality quality);
// Remakes the fast path's targets, whose sizes follow the framebuffer's, after it changed.
void resizeFastLightShafts(LightShafts& shafts);

// Adds the light-shaft image over the window, blended as the caller has set it
// (GL_SRC_ALPHA, GL_ONE). Expects the camera alone on the modelview matrix, so that
// the origin is the sun's centre. Leaves no program current and the matrices as
// they were; texture unit 0 keeps the target's colour texture bound.
void drawLightShafts(LightShafts& shafts);

// Draws the exact composite into the window's back buffer twice, waiting for the
// driver, and returns the second draw's milliseconds (a driver may compile the
// program's code at its first use). For the choice of quality before the first frame,
// whose clear wipes what it drew.
double timeExactLightShafts(LightShafts& shafts);

// One quad over a w x h viewport in push_ortho_2d's frame, texture coordinates 0..1
// with t growing upwards like window y.
void drawShaftQuad(float w, float h);
// The fast composite (light_shafts_fast.cpp): walks the silhouette into the small
// target at shafts.lightPosition, then adds that target over the window. Same entry
// and exit state as the exact composite.
void drawFastLightShafts(LightShafts& shafts);
