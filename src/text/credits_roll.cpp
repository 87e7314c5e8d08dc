/*
 * Builds and draws the credits. create_credits_roll turns each credit entry into a TextLine of
 * glyph pointers, with a time slot and a centred near and far position. draw_credits draws every
 * line whose slot contains t inside one GL_QUADS batch, each line placed and faded by how far t
 * has gone through its slot.
 */
#include "text/credits_roll.h"

#include <cstring>
#include <new>

#include "gfx/immediate.h"
#include "sys/gl_entry_points.h"
#include "text/credits_text.h"
#include "text/text_layout.h"

namespace {

constexpr float kFarZ = -50.0f;
constexpr float kNearZ = 10.0f;

// Places the line for time t and emits its quads; the caller is inside glBegin.
void draw_line(TextLine* line, float t) {
  // f is 1 at the slot's start and 0 at its end. It weights between far_position and near_position
  // and also sets the alpha, so a line at t = 5 in a 4..8 slot has f = 0.75.
  const float f = credit_line_fade(*line, t);
  lerp_vec3(line->far_position, line->near_position, &line->current_position, f);
  glColor4f(1.0f, 1.0f, 1.0f, f);
  float pen = 0.0f;
  for (int32_t i = 0; i < line->glyph_count; ++i) {
    const Glyph& glyph = *line->glyphs[i];
    const GlyphQuad quad = layout_glyph(glyph, pen, line->scale, line->current_position);
    for (int corner = 0; corner < 4; ++corner) {
      emit_tex_coord(quad.tex_coords[corner]);
      emit_vertex(quad.vertices[corner]);
    }
    pen += glyph_advance(glyph, line->scale);
  }
  // Restores opaque white, so later drawing is not left with this line's alpha.
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

}  // namespace

CreditsRoll* create_empty_credits_roll(const BitmapFont* font) {
  auto* roll = new (std::nothrow) CreditsRoll();
  if (roll == nullptr) return nullptr;
  // The () zero-fills the array, so slots never filled stay null and draw_credits skips them.
  roll->lines = new (std::nothrow) TextLine*[kCreditsCapacity]();
  if (roll->lines == nullptr) {
    delete roll;
    return nullptr;
  }
  roll->font = font;
  return roll;
}

CreditsRoll* create_credits_roll(const BitmapFont* font) {
  if (font == nullptr) return nullptr;
  CreditsRoll* roll = create_empty_credits_roll(font);
  if (roll == nullptr) return nullptr;
  float start = kCreditsStart;
  const CreditEntry* entries = credit_entries();
  for (int32_t i = 0; i < credit_entry_count(); ++i) {
    // A line that cannot be built leaves a null slot, but start still advances, so the later lines
    // keep their times.
    add_credit_line(roll, i, entries[i].text, &start, entries[i].duration, entries[i].step);
  }
  roll->line_count = credit_entry_count();
  return roll;
}

TextLine* make_text_line(const CreditsRoll* roll, const char* text, float scale) {
  if (roll == nullptr || roll->font == nullptr || text == nullptr) return nullptr;
  auto* line = new (std::nothrow) TextLine();
  if (line == nullptr) return nullptr;
  const auto count = static_cast<int32_t>(std::strlen(text));
  // An empty text still gets a one-entry array, so glyphs is non-null for every line built;
  // glyph_count stays 0.
  line->glyphs = new (std::nothrow) const Glyph*[count > 0 ? count : 1]();
  if (line->glyphs == nullptr) {
    delete line;
    return nullptr;
  }
  for (int32_t i = 0; i < count; ++i) {
    line->glyphs[i] = &find_glyph(*roll->font, text[i]);
    line->width += glyph_advance(*line->glyphs[i], scale);
  }
  line->glyph_count = count;
  line->scale = scale;
  return line;
}

int32_t add_credit_line(CreditsRoll* roll, int32_t index, const char* text, float* start, float duration,
                        float step) {
  if (roll == nullptr || index < 0 || index >= kCreditsCapacity) return 0;
  TextLine* line = make_text_line(roll, text, kCreditScale);
  roll->lines[index] = line;
  if (line != nullptr) {
    line->start_time = *start;
    line->end_time = *start + duration;
    set_vec3(&line->far_position, -line->width / 2.0f, 0.0f, kFarZ);
    set_vec3(&line->near_position, -line->width / 2.0f, 0.0f, kNearZ);
  }
  *start = *start + step;
  return 1;
}

float credit_line_fade(const TextLine& line, float t) {
  const float length = line.end_time - line.start_time;
  // The negated test also sends a zero, negative or NaN length to 1.
  if (!(length > 0.0f)) return 1.0f;
  return (line.end_time - t) / length;
}

bool credit_line_shows(const TextLine& line, float t) { return line.start_time <= t && t <= line.end_time; }

void draw_credits(CreditsRoll* roll, float t) {
  if (roll == nullptr || roll->font == nullptr) return;
  glPushMatrix();
  glLoadIdentity();
  glBindTexture(GL_TEXTURE_2D, roll->font->texture);
  glEnable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  glEnable(GL_BLEND);
  glBegin(GL_QUADS);
  for (int32_t i = 0; i < roll->line_count && i < kCreditsCapacity; ++i) {
    TextLine* line = roll->lines[i];
    if (line != nullptr && credit_line_shows(*line, t)) draw_line(line, t);
  }
  glEnd();
  glDisable(GL_BLEND);
  glEnable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glPopMatrix();
}
