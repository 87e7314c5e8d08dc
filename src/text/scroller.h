// One long message moving right to left across the lower part of the screen for the
// whole run. Laid out once into two static vertex buffers; each frame draws it with
// one call, shifted by an offset that depends on the time alone. Main thread, GL
// context current.
#pragma once
#include <GL/gl.h>

#include <cstdint>

#include "gfx/vertex_buffers.h"
#include "text/bitmap_font.h"

// Room in the layout arrays: four vertices per character, 25000 characters.
constexpr uint32_t kScrollerCapacity = 100000;
// The offset before the first draw, far to the right of the view.
constexpr float kScrollerFirstOffset = 1000.0f;

struct Scroller {
  const BitmapFont* font;  // not owned
  GLuint position_buffer;
  GLuint tex_coord_buffer;
  float scroll_offset;  // the x translation the next draw uses
  Vec2Buffer tex_coords;
  Vec3Buffer positions;
};

// Lays the demo's message out and uploads it. Null if the font is null or memory
// runs out.
Scroller* create_scroller(const BitmapFont* font);
// The same for any zero-terminated message; characters beyond the arrays' room are
// left out.
Scroller* create_scroller_for(const BitmapFont* font, const char* message);

// The x translation for time t: the message moves left at 0.2 units per second and
// its first character is at the view axis at t = 85 s. Never wraps: once the
// message has gone it stays gone.
float scroll_offset_at(float t);

// Draws the message with the offset stored by the previous draw, then stores the
// offset for t, so the picture lags one frame behind the time (and the very first
// draw shows nothing). Drawn over everything: depth testing is off while it draws
// and on afterwards. Blends with the function the caller has set; leaves texturing
// and blending on, the colour white, GL_MODELVIEW current and the position buffer
// bound to GL_ARRAY_BUFFER. A null scroller draws nothing.
void draw_scroller(Scroller* scroller, float t);
