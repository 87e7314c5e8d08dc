// What the demo maker's mode costs a frame with its overlay off: the same frames drawn
// the normal run's way (the director's frame, the swap, the title clock) and the mode's
// way (the same plus the clock and music stepping and the timeline), in alternating
// rounds in one process so that both meet the same machine load. Each frame ends with
// glFinish, so the driver's work counts. Prints both and the ratio, and the operator-new
// calls made during each way's frames (the mode must add none).
#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "allocation_counter.h"
#include "app/dev_session.h"
#include "bench_display.h"
#include "intro/intro.h"
#include "music/xm_output.h"
#include "platform/clock.h"
#include "platform/gl_window.h"
#include "platform/video.h"
#include "platform/wave_out.h"
#include "sys/app_window.h"
#include "sys/gl_entry_points.h"
#include "sys/input.h"
#include "sys/title_clock.h"

namespace {
constexpr uint32_t kStepMs = 33;
constexpr uint32_t kFromMs = 75000;  // shafts, orbits and the sun's fire all running

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double mean(const std::vector<double>& v) {
  double total = 0;
  for (double x : v) total += x;
  return total / static_cast<double>(v.size());
}

template <typename Frame>
double timed(Frame frame) {
  const auto start = std::chrono::steady_clock::now();
  frame();
  glFinish();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

int main(int argc, char** argv) {
  int width = 640, height = 480, rounds = 10, frames = 10;
  CLI::App cli{"Times a frame of the normal run against one of the demo maker's mode, overlay off."};
  cli.add_option("--width", width);
  cli.add_option("--height", height);
  cli.add_option("--rounds", rounds, "alternating rounds")->check(CLI::PositiveNumber);
  cli.add_option("--frames", frames, "frames per round and way")->check(CLI::PositiveNumber);
  CLI11_PARSE(cli, argc, argv);

  if (!video_init(true)) return 1;
  GlWindow* window = bench_window(width, height);
  if (window == nullptr) return 1;
  DisplaySettings s = bench_display_settings(width, height);
  AppWindow app{nullptr, window, &s};
  clock_use_virtual(kDevClockStart);
  wave_out_use_silent();
  xm_output_set_pacing(XmPacing::kCallerSteps);
  intro_init(0, LoadingProgress{}, &s);
  DevSession session;
  dev_open(&session, &app, DevStart{kFromMs / 1000.0, false, std::nullopt});

  std::vector<double> normal, dev;
  long dev_allocations = 0, normal_allocations = 0;
  uint32_t real = 0;
  for (int round = -1; round < rounds; ++round) {  // round -1 warms up
    const long normal_before = allocationCount();
    for (int i = 0; i < frames; ++i) {
      real += kStepMs;
      const double ms = timed([&] {
        clock_set_virtual(kDevClockStart + kFromMs + real);
        poll_input();
        intro_frame();
        gl_window_swap(window);
        update_title_clock(&app, static_cast<float>(kFromMs + real) * 0.001f);
      });
      if (round >= 0) normal.push_back(ms);
    }
    if (round >= 0) normal_allocations += allocationCount() - normal_before;
    const long before = allocationCount();
    for (int i = 0; i < frames; ++i) {
      real += kStepMs;
      const double ms = timed([&] { dev_frame(&session, real); });
      if (round >= 0) dev.push_back(ms);
    }
    if (round >= 0) dev_allocations += allocationCount() - before;
  }
  intro_end();
  std::printf("%dx%d, %zu frames each way in %d alternating rounds:\n", width, height, normal.size(), rounds);
  std::printf("  normal run:             %7.2f ms/frame mean, %7.2f median\n", mean(normal), median(normal));
  std::printf("  demo maker's mode:      %7.2f ms/frame mean, %7.2f median\n", mean(dev), median(dev));
  std::printf("  mode / normal:          %7.3f mean, %7.3f median\n", mean(dev) / mean(normal),
              median(dev) / median(normal));
  // The GL driver compiles code the first time it meets a combination of state, with
  // allocations of its own: the normal run's frames show how many of those to expect.
  std::printf("  operator new in the frames: normal run %ld, the mode %ld\n", normal_allocations, dev_allocations);
  gl_window_destroy(window);
  return dev_allocations <= normal_allocations ? 0 : 3;
}
