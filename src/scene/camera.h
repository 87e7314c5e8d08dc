// The scene camera: a straight flight from high above the sun down to a close view
// during the first 50 seconds of demo time, then at rest. Always looks at the sun.
#pragma once
#include "gfx/vec.h"

struct Skybox;

struct CameraPose {
  Vec3 eye;
  Vec3 centre;
  Vec3 up;
};

// Eye (0, 50 - t, 55 - t) while t <= 50, then (0, 0, 5); centre the origin; +y up.
CameraPose cameraPoseAt(float t);

// The skybox edge that puts the box's +z face through the eye: twice the eye's z.
float skyboxSizeFor(const CameraPose& pose);

// Writes the pose into eye/centre/up, sizes the skybox (if any) and multiplies the
// current matrix by the look-at matrix.
void placeCamera(Vec3* eye, Vec3* centre, Vec3* up, Skybox* skybox, float t);
