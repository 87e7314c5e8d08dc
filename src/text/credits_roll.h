// The title, the credits and the greetings: short lines shown one after another,
// each centred, rushing away from the viewer and fading over its own time slot.
// Drawn by the scene at the end of its frame. Main thread, GL context current.
#pragma once
#include <cstdint>

#include "gfx/vec.h"
#include "text/bitmap_font.h"

// One pre-built line. Positions are in eye space: lines are drawn under an identity
// modelview matrix with the director's perspective projection.
struct TextLine {
  int32_t glyph_count;
  const Glyph** glyphs;   // glyph_count entries into the font's table, in text order
  float width;            // sum of the advances at the line's scale
  Vec3 far_position;      // (-width / 2, 0, -50): where the line ends its slot
  Vec3 current_position;  // recomputed at every draw
  Vec3 near_position;     // (-width / 2, 0, 10): where the line starts its slot
  float scale;
  float start_time;  // seconds on the director's clock; the slot includes both ends
  float end_time;
};

constexpr int32_t kCreditsCapacity = 100;  // room in the line array
constexpr float kCreditScale = 10.0f;

struct CreditsRoll {
  int32_t line_count;
  TextLine** lines;        // kCreditsCapacity entries, the first line_count used
  const BitmapFont* font;  // not owned
};

// Builds the 29 lines of the demo: the title at 4 s, the credits every 4 s, then the
// greetings, 0.7 s each with a 0.1 s gap, and a last line until 43.1 s. Null if the
// font is null or memory runs out.
CreditsRoll* create_credits_roll(const BitmapFont* font);

// An empty roll (no lines yet) for the given font; null if memory runs out.
CreditsRoll* create_empty_credits_roll(const BitmapFont* font);

// Looks every character up and adds up the width; the line is not placed in the
// roll. Null for a missing roll, font or text, or when memory runs out.
TextLine* make_text_line(const CreditsRoll* roll, const char* text, float scale);

// Makes the line at the credits scale and stores it at `index`: its slot runs from
// *start to *start + duration, then *start moves on by `step` (in float, so later
// starts carry the rounding of the sum). An index outside the line array is refused
// (0, nothing stored, *start unchanged); 1 otherwise. Does not change line_count.
int32_t add_credit_line(CreditsRoll* roll, int32_t index, const char* text, float* start, float duration,
                        float step);

// Where the line is in its slot at time t: 1 at the start, 0 at the end (also its
// alpha). A slot without length gives 1.
float credit_line_fade(const TextLine& line, float t);
// True while start <= t <= end.
bool credit_line_shows(const TextLine& line, float t);

// Draws every line whose slot contains t, additively blended by the blend function
// the caller has set, depth-tested as the caller left it. Leaves blending off,
// lighting on and texturing off; the modelview matrix is restored. A null roll draws
// nothing.
void draw_credits(CreditsRoll* roll, float t);
