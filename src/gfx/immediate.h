// Immediate-mode emitters and the switch to a pixel-aligned 2D projection.
// Main thread, GL context current.
#pragma once
#include "gfx/vec.h"

// glVertex3f(v.x, v.y, v.z).
void emit_vertex(const Vec3& v);
// glTexCoord2f(uv.u, uv.v).
void emit_tex_coord(const Vec2& uv);

// Pushes both matrices and makes (0, 0) the viewport's top-left corner and
// (width, height) its bottom-right, y growing downwards: pass the size of the
// viewport being drawn so that one unit is one pixel. Leaves GL_MODELVIEW current.
void push_ortho_2d(double width, double height);
// Pops both matrices back to what they were before the matching push; leaves
// GL_MODELVIEW current whatever mode was current before the push.
void pop_ortho_2d();
