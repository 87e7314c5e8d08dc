/*
 * Draws the developer overlay with the GL painter, between gl_painter_begin and gl_painter_end. A
 * timeline bar at the bottom is always drawn, with the loop's span, one mark per scheduled cue and
 * the play head. When the overlay is on, a shaded panel at the top left lists shader errors, the
 * time, the song position, the frame rate, each scene pass's timing and the cues around the play
 * head, and buttons at the top right name the framebuffer choices. timeline_rect, timeline_ms_at
 * and framebuffer_button give the same geometry the drawing uses, so a pixel can be turned back
 * into a time or a button.
 */
#include "app/dev_overlay.h"

#include <algorithm>
#include <cstdio>

#include "app/dev_session.h"
#include "app/quality.h"
#include "intro/intro.h"
#include "platform/gl_painter.h"

namespace {
constexpr int kMargin = 8;
constexpr int kBarHeight = 18;
constexpr int kLine = 16;  // the overlay's text cell

constexpr Rgb kBar{24, 24, 32};
constexpr Rgb kBarPen{90, 90, 110};
constexpr Rgb kLoop{40, 70, 40};
constexpr Rgb kHead{255, 255, 255};
constexpr Rgb kText{230, 230, 230};
constexpr Rgb kDim{150, 150, 160};
constexpr Rgb kNext{255, 220, 90};
constexpr Rgb kError{255, 70, 60};
constexpr Rgb kPanel{0, 0, 0};

Rgb cue_colour(SceneEvent e) {
  switch (e) {
    case SceneEvent::StartLightShafts: return {255, 200, 60};
    case SceneEvent::OpenOrbits: return {90, 200, 255};
    case SceneEvent::StartSunGlow: return {255, 110, 40};
    case SceneEvent::PulseLightShafts: return {120, 120, 140};
  }
  return kText;
}

// True only for a well-ordered loop whose end lies past the song's end.
bool loop_covers_end(const DevSession& s) {
  return s.loop_start && s.loop_end && *s.loop_start < *s.loop_end && *s.loop_end > s.end_ms;
}

// The span runs from left to right - 1, so a time at or past song_ms lands on the last column. For
// example, a bar from 8 to 1272 has a span of 1263, so 60000 of 120000 ms falls at 8 + 631 = 639.
// A song length of 0 puts everything at the left edge.
int x_of(const DevRect& bar, uint32_t ms, uint32_t song_ms) {
  if (song_ms == 0) return bar.left;
  const int64_t span = bar.right - 1 - bar.left;
  return bar.left + static_cast<int>(std::min<int64_t>(span, span * ms / song_ms));
}

// One mark per cue; a pulse is short, the others span the bar. Marks that fall on the
// column and kind just drawn are not drawn again.
void draw_marks(const DevSession& s, const DevRect& bar) {
  int last_x = -1;
  SceneEvent last_kind = SceneEvent::PulseLightShafts;
  for (const IntroCue& c : s.schedule) {
    // Cue times are seconds, rounded here to the nearest millisecond.
    const int x = x_of(bar, static_cast<uint32_t>(c.time * 1000.0f + 0.5f), s.song_ms);
    if (x == last_x && c.event == last_kind) continue;
    last_x = x;
    last_kind = c.event;
    const Rgb colour = cue_colour(c.event);
    const int top = c.event == SceneEvent::PulseLightShafts ? bar.bottom - 6 : bar.top + 1;
    gl_painter_rectangle(x, top, x + 1, bar.bottom - 1, colour, colour);
  }
}

void draw_timeline(const DevSession& s, int width, int height) {
  const DevRect bar = timeline_rect(width, height);
  gl_painter_rectangle(bar.left, bar.top, bar.right, bar.bottom, kBar, kBarPen);
  // The loop is shaded only when both ends are set and in order. Using b + 1 includes the end's
  // own column.
  if (s.loop_start && s.loop_end && *s.loop_start < *s.loop_end) {
    const int a = x_of(bar, *s.loop_start, s.song_ms), b = x_of(bar, *s.loop_end, s.song_ms);
    gl_painter_rectangle(a, bar.top + 1, b + 1, bar.bottom - 1, kLoop, kLoop);
  }
  draw_marks(s, bar);
  const int head = x_of(bar, s.time_ms, s.song_ms);
  // The head is three columns wide and reaches 3 pixels above and below the bar.
  gl_painter_rectangle(head - 1, bar.top - 3, head + 2, bar.bottom + 3, kHead, kHead);
  // The song's end: the time stops there, or wraps to the loop's start when the loop
  // reaches past it.
  const char* end = dev_at_end(s) ? "end" : (loop_covers_end(s) ? "wraps" : nullptr);
  if (end != nullptr) gl_painter_text(bar.right - 48, bar.top - kLine - 2, kLine, end, kNext);
}

void line(int* y, Rgb colour, const char* text) {
  gl_painter_text(kMargin, *y, kLine, text, colour);
  *y += kLine + 2;
}

void draw_status(const DevSession& s, int* y) {
  char time[16];
  format_time(s.time_ms, time);
  // Zero unless intro_dev_position fills them.
  int32_t order = 0, pattern = 0, row = 0;
  intro_dev_position(&order, &pattern, &row);
  char text[160];
  const char* state = dev_at_end(s) ? "  (end of the song)" : (s.paused ? "  (paused)" : "");
  std::snprintf(text, sizeof text, "%s%s   order %d  pattern %d  row %d", time, state, order, pattern, row);
  line(y, kText, text);
  // 16.67 ms a frame shows as 60.0 fps, and 0 ms shows 0 instead of dividing by zero.
  const float fps = s.frame_ms > 0 ? 1000.0f / s.frame_ms : 0.0f;
  std::snprintf(text, sizeof text, "%.1f fps   %.2f ms a frame", static_cast<double>(fps),
                static_cast<double>(s.frame_ms));
  line(y, kText, text);
  std::snprintf(text, sizeof text, "light shafts: %s quality (Q switches)", quality_name(intro_shaft_quality()));
  line(y, kText, text);
  // Shown as soon as either end is set, with the missing end shown as "-".
  if (s.loop_start || s.loop_end) {
    char a[16] = "-", b[16] = "-";
    if (s.loop_start) format_time(*s.loop_start, a);
    if (s.loop_end) format_time(*s.loop_end, b);
    std::snprintf(text, sizeof text, "loop %s to %s", a, b);
    line(y, kText, text);
  }
}

void draw_passes(const DevSession& s, int* y) {
  line(y, kDim, s.passes.gpu ? "passes (GPU timer queries):" : "passes (CPU time around glFinish):");
  char text[96];
  for (int i = 0; i < kScenePassCount; ++i) {
    std::snprintf(text, sizeof text, "  %-14s %6.2f ms", scenePassName(static_cast<ScenePass>(i)),
                  static_cast<double>(s.passes.ms[i]));
    line(y, kText, text);
  }
}

// The cues around the play head: a few fired, then the next (highlighted) and after.
void draw_cues(const DevSession& s, int* y) {
  line(y, kDim, "cues:");
  // The next cue is the first one strictly after the play head, so a cue at exactly the current
  // millisecond counts as fired.
  const auto next = std::find_if(s.schedule.begin(), s.schedule.end(), [&s](const IntroCue& c) {
    return c.time * 1000.0f > static_cast<float>(s.time_ms);
  });
  // Up to three fired cues and up to five cues from the next one on, clipped at the schedule's
  // ends. When every cue has fired, next is the end, and no line is highlighted.
  const auto first = next - std::min<std::ptrdiff_t>(3, next - s.schedule.begin());
  const auto last = next + std::min<std::ptrdiff_t>(5, s.schedule.end() - next);
  char text[96];
  for (auto c = first; c != last; ++c) {
    char time[16];
    format_time(static_cast<uint32_t>(c->time * 1000.0f + 0.5f), time);
    std::snprintf(text, sizeof text, "%s %s  %-7s order %d row %d", c == next ? ">" : " ", time,
                  cue_name(c->event), c->order, c->row);
    line(y, c == next ? kNext : (c < next ? kDim : kText), text);
  }
}

void draw_framebuffer_buttons(int width) {
  for (int i = 0; i < kFramebufferChoices; ++i) {
    const DevRect r = framebuffer_button(i, width);
    gl_painter_rectangle(r.left, r.top, r.right, r.bottom, kBar, kBarPen);
    gl_painter_text(r.left + 6, r.top + 2, kLine, framebuffer_choice_name(i), kText);
  }
}

void draw_panel(const DevSession& s, int width, std::string_view shader_status) {
  int y = kMargin;
  // The panel darkens the frame behind the text, which still shows through.
  gl_painter_shade(0, 0, std::min(width, 420), kMargin + 30 * (kLine + 2), kPanel, 160);
  if (!shader_status.empty()) {
    // The painter takes zero-terminated text: one line of it at a time, in pieces.
    char text[256];
    size_t at = 0;
    // A trailing newline ends the loop without adding an empty line. A line longer than 255
    // characters is cut.
    while (at < shader_status.size()) {
      size_t end = shader_status.find('\n', at);
      if (end == std::string_view::npos) end = shader_status.size();
      const size_t n = std::min(end - at, sizeof text - 1);
      shader_status.copy(text, n, at);
      text[n] = 0;
      line(&y, kError, text);
      at = end + 1;
    }
  }
  draw_status(s, &y);
  draw_passes(s, &y);
  draw_cues(s, &y);
  draw_framebuffer_buttons(width);
}
}  // namespace

DevRect timeline_rect(int width, int height) {
  // The right edge is kept at least one pixel past the left, so the bar never has negative width
  // in a tiny window.
  return {kMargin, height - kMargin - kBarHeight, std::max(kMargin + 1, width - kMargin), height - kMargin};
}

uint32_t timeline_ms_at(const DevRect& bar, int x, uint32_t song_ms) {
  // The inverse of x_of: x is clamped to the bar, so clicks outside it give 0 or song_ms, and a
  // span of at least 1 avoids dividing by zero.
  const int64_t span = std::max(1, bar.right - 1 - bar.left);
  const int64_t offset = std::clamp<int64_t>(x - bar.left, 0, span);
  return static_cast<uint32_t>(offset * song_ms / span);
}

DevRect framebuffer_button(int index, int width) {
  // Along the top right, narrower where the window is: inside it down to 4 pixels a button.
  const int pitch = std::clamp((width - 2 * kMargin) / kFramebufferChoices, 4, 70);
  const int left = width - kMargin - (kFramebufferChoices - index) * pitch;
  return {left + pitch / 12, kMargin, left + pitch - pitch / 12, kMargin + kLine + 6};
}

const char* framebuffer_choice_name(int index) {
  static constexpr const char* kNames[kFramebufferChoices] = {"256", "512", "1024", "screen"};
  // The index must lie in 0 to kFramebufferChoices - 1; it is not checked.
  return kNames[index];
}

void format_time(uint32_t ms, char (&text)[16]) {
  // Minutes are not capped at an hour: 83456 ms becomes "1:23.456".
  std::snprintf(text, sizeof text, "%u:%02u.%03u", ms / 60000, ms / 1000 % 60, ms % 1000);
}

void draw_dev_overlay(const DevSession& s, int width, int height, std::string_view shader_status) {
  gl_painter_begin(width, height);
  if (s.overlay) {
    draw_panel(s, width, shader_status);
  } else if (!shader_status.empty()) {
    // A broken shader shows even with the overlay off: the maker must not miss it.
    int y = kMargin;
    line(&y, kError, "shader error: F1 shows it");
  }
  draw_timeline(s, width, height);
  gl_painter_end();
}
