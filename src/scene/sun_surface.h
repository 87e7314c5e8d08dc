// The sun's animated layer: three shader passes draw the sun's sphere again, as
// the camera sees it, into off-screen targets of the framebuffer size (cloud mask,
// second mask turning the other way, fire colours); with post-processing on the
// result is bloomed. Once the glow has started, a full-window additive quad lays the
// layer over the picture. The sun (planet.h) owns one and tells it where it stands;
// the layer knows nothing of bodies. Main thread, GL context current.
#pragma once
#include <GL/gl.h>

#include "gfx/render_target.h"
#include "scene/sun_bounds.h"
#include "scene/tes_sphere.h"
#include "scene/view_sizes.h"

// Uniform locations, looked up once after the programs are built (-1: the program
// lacks the uniform and GL ignores its values).
struct SunUniforms {
  GLint pass1Sunspot;
  GLint pass2Sunspot, pass2FirstPass, pass2Width, pass2Height;
  GLint pass3Fire, pass3SecondPass, pass3Width, pass3Height;
  GLint bloomRendered;
  GLint pass4ToBlur, pass4Width, pass4Height;
  GLint pass5Base, pass5Blend;
};

struct SunSurface {
  GLuint sunspotMask1;                     // PNG 171, read by pass 1
  GLuint sunspotMask2;                     // PNG 172, read by pass 2
  GLuint fireRamp;                         // PNG 190, read by pass 3
  GLuint sunspots1, sunspots2, sunspots3;  // the surface passes
  GLuint sunspots4;                        // copy step of the post-processing chain
  GLuint sunspots5;                        // built and looked up, drawn by no pass
  GLuint bloom;                            // bloom step of the post-processing chain
  SunUniforms uniforms;
};

// 16-bit float RGB targets of the framebuffer size. After a frame, the layer to
// show is in thirdPass (no post-processing) or firstPass (bloomed).
struct SunTargets {
  RenderTarget firstPass;
  RenderTarget secondPass;
  RenderTarget thirdPass;
};

// The bloom in two halves (sun_bloom_fast.cpp), for fast quality: the rows' sums into
// `rows`, then the columns' sums of those straight into firstPass, with no copies
// around it. Made the first time fast quality draws the layer.
struct FastBloom {
  bool made;
  RenderTarget rows;                   // 16-bit float RGB, framebuffer size
  GLuint rowsProgram, columnsProgram;  // "BLOOM ROWS", "BLOOM COLUMNS"
  GLint rowsLayer, columnsRows, columnsLayer;
};

// Where the sun's sphere stands in a frame, as its body draw places it: turned about
// its parent by `turn` degrees (about (0, 1.5, 0)), then moved `orbitDistance` along
// x. `spin` turns each surface pass's sphere on its own (pass 2 the other way).
struct SunPlacement {
  const tesSphere* mesh;
  float turn;
  float orbitDistance;
  float spin;
};

struct SunLayer {
  SunSurface surface;
  SunTargets targets;
  ViewSizes sizes;  // window and framebuffer sizes, bloom option
  // Where this frame's layer can be nonzero (set by render), and a switch for
  // benchmarks that makes the chain and overlays cover whole targets.
  LayerBox box = kWholeLayer;
  bool everywhere = false;
  // The texels the passes cleared last frame and clear this frame (set by render).
  PixelRect lastRead{};
  PixelRect passRect{};
  // Fast quality, set by the scene before each frame: the far side of the sphere
  // left out of pass 1, pass 3 drawn as one quad over the disc, and the bloom in two
  // halves. The picture stays within 40 dB of the exact one.
  bool fastQuality = false;
  FastBloom fast{};

  // One-time set-up (sun_setup.cpp): programs, targets, textures, uniform locations.
  void init(const ViewSizes& viewSizes);
  // The three surface passes, then the post-processing chain when it is on.
  void render(const SunPlacement& at);
  // New targets of the framebuffer size in `viewSizes` (the fast bloom's too), the
  // old ones released.
  void resizeTargets(const ViewSizes& viewSizes);
  // Adds the layer over the picture, scaled by the glow's progress (0 to 1).
  void drawGlowOverlay(float progress);
  // Where the sun can leave anything but black in a target of the layer's size drawn
  // through the window's projection (the light-shaft silhouette), as fractions of it:
  // this frame's box and the glow overlay's part of it (set by render).
  LayerBox brightBox() const;

 private:
  void initTargets();
  void initTextures();
  void findBox(const tesSphere& mesh);
  void drawPass(const SunPlacement& at, float spinAngle, float ax, float ay, float az, bool nearSide = false);
  void pass1(const SunPlacement& at);
  void pass2(const SunPlacement& at);
  void pass3(const SunPlacement& at);
  void drawOverDisc();
  // The texels of the targets the chain and the overlay read (the box grown by the
  // bloom's reach), and those the chain writes (the box), in pixels.
  PixelRect readRect() const;
  PixelRect chainRect() const;
  // Where the glow overlay can add anything, as fractions of the viewport it is drawn
  // into (the layer's box as the overlay's quad stretches it).
  LayerBox overlayReach() const;
  void postProcess();
  void postProcessFast();
  void makeFastBloom();
};

// A quad over a w x h pixel projection (push_ortho_2d) with the texture upright (t
// grows upwards like window y), reaching `margin` beyond every edge.
void drawLayerQuad(float w, float h, float margin);
