/*
 * Thin wrappers over immediate-mode calls, plus a push/pop pair that saves both matrix stacks
 * around a pixel-aligned 2D projection; each push needs its matching pop.
 */
#include "gfx/immediate.h"

#include <GL/gl.h>

void emit_vertex(const Vec3& v) { glVertex3f(v.x, v.y, v.z); }

void emit_tex_coord(const Vec2& uv) { glTexCoord2f(uv.u, uv.v); }

void push_ortho_2d(double width, double height) {
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0.0, width, height, 0.0, -1.0, 1.0);  // bottom = height, top = 0: y grows down
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
}

void pop_ortho_2d() {
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}
