// The six 1024 x 1024 RGB faces of the star-field cube: a dark sky with stars, a faint
// galactic band and faint nebulae. Every texel is coloured from the 3D direction it
// shows once the skybox draws the face, so the cube has no seams along its edges.
#pragma once
#include "image.h"
#include "noise.h"

namespace art {

constexpr int kSkyFaceSize = 1024;
constexpr int kSkyFaceCount = 6;  // face i is image 160 + i

// Texture coordinates at the cube's edges: the skybox stops 0.002 short of the image
// borders so that clamped sampling never reaches past them.
constexpr float kSkyEdgeLo = 0.002f;
constexpr float kSkyEdgeHi = 0.998f;

// The point of the cube [-1, 1]^3 that face `face` shows at texture coordinates (s, t)
// (s across, t down the image). Outside lo..hi the point lies beyond the face's edge,
// on the face's plane.
Vec3f sky_face_point(int face, float s, float t);

// Where the ray along `dir` meets the plane of face `face`, as texture coordinates of
// that face (outside lo..hi beyond its edges). False if the ray points away from it.
bool sky_face_project(int face, Vec3f dir, float* s, float* t);

// The face whose plane `dir` meets first, and the texture coordinates there.
void sky_face_coords(Vec3f dir, int* face, float* s, float* t);

// The image of face `face` (0..5).
Image sky_face(int face);

}  // namespace art
