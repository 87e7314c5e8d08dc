#include "text/scroller.h"

#include <algorithm>
#include <new>

#include "sys/gl_entry_points.h"
#include "text/scroller_message.h"
#include "text/text_layout.h"

namespace {

constexpr float kMessageDepth = 0.75f;  // the quads' z inside the pushed translation
constexpr float kViewDistance = -4.0f;
constexpr float kLineY = -0.6f;
constexpr float kCentreTime = 85.0f;
constexpr float kSpeed = 0.2f;  // units per second
constexpr GLfloat kAlpha = 0.5f;

// Appends the message's quads, four vertices per character, until the text or the
// arrays run out.
void lay_out(Scroller* s, const char* message) {
  const Vec3 origin{0.0f, 0.0f, kMessageDepth};
  float pen = 0.0f;
  for (const char* c = message; *c != '\0'; ++c) {
    const Glyph& glyph = find_glyph(*s->font, *c);
    if (s->positions.count + 4 > static_cast<int32_t>(s->positions.capacity)) return;
    const GlyphQuad quad = layout_glyph(glyph, pen, 1.0f, origin);
    for (int corner = 0; corner < 4; ++corner) {
      append_vec2(&s->tex_coords, quad.tex_coords[corner]);
      append_vec3(&s->positions, quad.vertices[corner]);
    }
    pen += glyph_advance(glyph, 1.0f);
  }
}

void upload(GLuint* buffer, const void* data, int32_t count, GLsizeiptrARB element_size) {
  glBindBufferARB(GL_ARRAY_BUFFER, *buffer);
  glBufferDataARB(GL_ARRAY_BUFFER, count * element_size, data, GL_STATIC_DRAW);
  glBindBufferARB(GL_ARRAY_BUFFER, 0);
}

// Whole quads both arrays hold (they fill in step; the smaller keeps a draw inside
// both buffers whatever happens).
GLsizei drawn_vertices(const Scroller& s) {
  const int32_t count = std::min(s.positions.count, s.tex_coords.count);
  return count - count % 4;
}

}  // namespace

float scroll_offset_at(float t) { return -(t - kCentreTime) * kSpeed; }

Scroller* create_scroller_for(const BitmapFont* font, const char* message) {
  if (font == nullptr || message == nullptr) return nullptr;
  auto* s = new (std::nothrow) Scroller();
  if (s == nullptr) return nullptr;
  s->font = font;
  s->scroll_offset = kScrollerFirstOffset;
  s->tex_coords = create_vec2_buffer(kScrollerCapacity);
  s->positions = create_vec3_buffer(kScrollerCapacity);
  lay_out(s, message);
  glGenBuffersARB(1, &s->position_buffer);
  glGenBuffersARB(1, &s->tex_coord_buffer);
  upload(&s->position_buffer, s->positions.items, s->positions.count, sizeof(Vec3));
  upload(&s->tex_coord_buffer, s->tex_coords.items, s->tex_coords.count, sizeof(Vec2));
  return s;
}

Scroller* create_scroller(const BitmapFont* font) { return create_scroller_for(font, scroller_message()); }

void draw_scroller(Scroller* s, float t) {
  if (s == nullptr) return;
  glDisable(GL_DEPTH_TEST);
  glMatrixMode(GL_MODELVIEW);
  glGetError();  // drop whatever an earlier pass left, so it is not blamed on this one
  glColor4f(1.0f, 1.0f, 1.0f, kAlpha);
  glPushMatrix();
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBindTexture(GL_TEXTURE_2D, s->font->texture);
  glLoadIdentity();
  glTranslatef(0.0f, 0.0f, kViewDistance);
  glTranslatef(s->scroll_offset, kLineY, 0.0f);
  s->scroll_offset = scroll_offset_at(t);
  glDisableClientState(GL_INDEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glBindBufferARB(GL_ARRAY_BUFFER, s->tex_coord_buffer);
  glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
  glBindBufferARB(GL_ARRAY_BUFFER, s->position_buffer);
  glVertexPointer(3, GL_FLOAT, 0, nullptr);
  glDrawArrays(GL_QUADS, 0, drawn_vertices(*s));
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glPopMatrix();
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glEnable(GL_DEPTH_TEST);
  glGetError();  // and whatever this pass raised itself
}
