// The star-field background: an axis-aligned cube about the world origin, one image
// per face, drawn first with depth testing and lighting off so that everything else
// lands in front of it. Main thread, GL context current.
#pragma once
#include <GL/gl.h>

struct Skybox {
  float size;          // edge length; the faces lie at +-size / 2
  GLuint textures[6];  // JPG 160 .. 165 in order

  // Draws the cube with the current matrices. Leaves the enable state (depth test,
  // lighting, blending, texturing) as it found it; the texture binding and the
  // current colour (white) change. The time is not used.
  void draw(float t) const;
};

// Stores the size and makes the six face textures (clamped, so no texel from
// outside an image is sampled along the cube's edges). Null if out of memory.
Skybox* createSkybox(float size);
