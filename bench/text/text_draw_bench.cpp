// What the text costs per frame on this machine's software renderer: the credits
// (one line in its slot) and the scroller (the whole message, one draw call), at
// 640 x 480 in a hidden window, each pass finished with glFinish.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "platform/gl_window.h"
#include "platform/video.h"
#include "sys/gl_entry_points.h"
#include "text/credits_roll.h"
#include "text/scroller.h"

namespace {

struct Text {
  BitmapFont* font = nullptr;
  CreditsRoll* roll = nullptr;
  Scroller* scroller = nullptr;
};
Text g_text;

void set_view() {
  glViewport(0, 0, 640, 480);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(30.0, 4.0 / 3.0, 1.0, 10000.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_DEPTH_TEST);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
}

// t = 6: the title mid-slot, at its largest visible size for a while.
void BM_DrawCredits(benchmark::State& state) {
  set_view();
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw_credits(g_text.roll, 6.0f);
    glFinish();
  }
}
BENCHMARK(BM_DrawCredits)->Unit(benchmark::kMillisecond);

// t = 100: the scroller fills the width of the view.
void BM_DrawScroller(benchmark::State& state) {
  set_view();
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw_scroller(g_text.scroller, 100.0f);
    glFinish();
  }
}
BENCHMARK(BM_DrawScroller)->Unit(benchmark::kMillisecond);

// The frame's clear alone, to subtract.
void BM_ClearOnly(benchmark::State& state) {
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFinish();
  }
}
BENCHMARK(BM_ClearOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!video_init(true)) {
    std::fprintf(stderr, "no video: %s\n", platform_last_error());
    return 1;
  }
  GlWindowDesc desc;
  desc.hidden = true;
  GlWindow* window = gl_window_create(desc);
  if (window == nullptr || load_gl_extensions() != 1) {
    std::fprintf(stderr, "no GL context: %s\n", platform_last_error());
    return 1;
  }
  g_text.font = load_bitmap_font();
  g_text.roll = create_credits_roll(g_text.font);
  g_text.scroller = create_scroller(g_text.font);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  gl_window_destroy(window);
  video_quit();
  return 0;
}
