/*
 * Sets the scene's fixed-function material and lights. setMaterial gives front and back faces one
 * material. Each setLightN passes its constant table to setLight, which turns on lighting, smooth
 * shading, normal renormalization and a shared light model, then sets one light's parameters.
 * Light 2 has no table.
 */
#include "scene/lights.h"

#include "sys/gl_entry_points.h"

// Dark diffuse, full white specular and low shininess give dim bodies with broad, bright
// highlights.
void setMaterial() {
  const GLfloat ambient[] = {0.0f, 0.0f, 0.0f, 1.0f};
  const GLfloat diffuse[] = {0.1f, 0.1f, 0.1f, 1.0f};
  const GLfloat specular[] = {1.0f, 1.0f, 1.0f, 1.0f};
  const GLfloat emission[] = {0.1f, 0.1f, 0.1f, 1.0f};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 5.0f);
}

namespace {

struct LightValues {
  GLenum light;
  GLfloat spotDirection[3];
  GLfloat position[4];
  GLfloat ambient[4];
  GLfloat diffuse[4];
  GLfloat specular[4];
};

// Also sets shared state, so calling several setLightN functions repeats that state without
// changing it.
void setLight(const LightValues& v) {
  glShadeModel(GL_SMOOTH);
  glEnable(GL_LIGHTING);
  glEnable(v.light);
  glEnable(GL_NORMALIZE);
  // Zero global ambient, so the only ambient term comes from each light's own ambient colour.
  const GLfloat noAmbient[] = {0.0f, 0.0f, 0.0f, 0.0f};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, noAmbient);
  // A local viewer takes specular angles from the eye position rather than a fixed view direction.
  glLightModelf(GL_LIGHT_MODEL_LOCAL_VIEWER, 1.0f);
  glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, 0.0f);
  glLightfv(v.light, GL_SPOT_DIRECTION, v.spotDirection);
  glLighti(v.light, GL_SPOT_EXPONENT, 30);
  glLighti(v.light, GL_SPOT_CUTOFF, 180);
  glLightf(v.light, GL_CONSTANT_ATTENUATION, 1.0f);
  glLightf(v.light, GL_LINEAR_ATTENUATION, 0.0f);
  glLightf(v.light, GL_QUADRATIC_ATTENUATION, 0.0f);
  // GL transforms the position by the modelview matrix current at this call.
  glLightfv(v.light, GL_POSITION, v.position);
  glLightfv(v.light, GL_AMBIENT, v.ambient);
  glLightfv(v.light, GL_DIFFUSE, v.diffuse);
  glLightfv(v.light, GL_SPECULAR, v.specular);
}

// Above and behind the viewer, magenta diffuse.
constexpr LightValues kLight0{GL_LIGHT0,          {1, -1, -1},  {0, 5, 5, 1},
                              {0, 0.5f, 0.5f, 1}, {1, 0, 1, 1}, {1, 1, 1, 1}};
// Up and to the right.
constexpr LightValues kLight1{GL_LIGHT1,    {0, -2, 0},   {15, 15, 0, 1},
                              {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
// Down and to the left.
constexpr LightValues kLight3{GL_LIGHT3,    {2, 2, -10}, {-15, -15, 0, 1}, {0.3f, 0.3f, 0.3f, 1},
                              {1, 1, 1, 1}, {1, 1, 1, 1}};

}  // namespace

void setLight0() { setLight(kLight0); }
void setLight1() { setLight(kLight1); }
void setLight3() { setLight(kLight3); }
