/*
 * Computes the camera pose for a demo time, resizes any skybox to twice the eye's z, and
 * multiplies the current matrix by the look-at matrix.
 */
#include "scene/camera.h"

#include "scene/skybox.h"
#include "sys/gl_entry_points.h"

CameraPose cameraPoseAt(float t) {
  CameraPose pose{{0.0f, 5.0f, 5.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
  if (t <= 50.0f) {
    // t = 20 gives eye (0, 30, 35); t = 50 gives (0, 0, 5), the rest pose.
    pose.eye.y = 50.0f - t;
    pose.eye.z = (50.0f - t) + 5.0f;
  } else {
    pose.eye.y = 0.0f;
    pose.eye.z = 5.0f;
  }
  return pose;
}

float skyboxSizeFor(const CameraPose& pose) { return 2.0f * pose.eye.z; }

void placeCamera(Vec3* eye, Vec3* centre, Vec3* up, Skybox* skybox, float t) {
  const CameraPose pose = cameraPoseAt(t);
  *eye = pose.eye;
  *centre = pose.centre;
  *up = pose.up;
  if (skybox != nullptr) skybox->size = skyboxSizeFor(pose);
  gluLookAt(eye->x, eye->y, eye->z, centre->x, centre->y, centre->z, up->x, up->y, up->z);
}
