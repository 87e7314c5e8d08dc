/*
 * Paints the loading screen: a filled background, a line of text and a progress bar whose geometry
 * loading_bar takes from the window size in 1/256ths; paint_loading_screen is the progress
 * callback that draws at the window's settings and swaps the frame into view.
 */
#include "sys/loading_screen.h"

#include "platform/gl_window.h"
#include "platform/painter.h"
#include "sys/app_window.h"

namespace {
constexpr Rgb kBackground{44, 48, 69};
constexpr Rgb kTrough{48, 80, 112};
constexpr Rgb kFill{176, 208, 240};
constexpr Rgb kPen{0, 0, 0};
constexpr Rgb kTextColour{255, 255, 255};
constexpr int kTextHeight = 44;
constexpr const char* kLoadingText = "wait while loading...";
}  // namespace

LoadingBar loading_bar(int32_t w, int32_t h, int32_t p) {
  LoadingBar bar;
  bar.left = (w * 28) >> 8;
  bar.bottom = (h * 200) >> 8;
  bar.top = bar.bottom - 8;
  bar.trough_right = (w * 228) >> 8;
  // Progress 0 puts the fill's right edge on the bar's left edge, and 200 puts it on the trough's
  // right edge; w = 640 and p = 100 give (128 * 640) >> 8 = 320, between 70 and 570.
  bar.fill_right = ((p + 28) * w) >> 8;
  return bar;
}

void draw_loading_screen(int32_t w, int32_t h, int32_t progress) {
  const LoadingBar bar = loading_bar(w, h, progress);
  painter_begin(w, h);
  painter_rectangle(0, 0, w, h, kBackground, kPen);
  painter_text((w - 318) >> 1, (h - 38) >> 1, kTextHeight, kLoadingText, kTextColour);
  painter_rectangle(bar.left, bar.top, bar.trough_right, bar.bottom, kTrough, kPen);
  painter_rectangle(bar.left, bar.top, bar.fill_right, bar.bottom, kFill, kPen);
  painter_end();
}

void paint_loading_screen(void* user_data, int32_t progress) {
  auto* app = static_cast<AppWindow*>(user_data);
  draw_loading_screen(app->settings->width, app->settings->height, progress);
  gl_window_swap(app->window);
}
