#include "app/benchmark.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/capture.h"
#include "app/capture_progress.h"
#include "app/gl_check.h"
#include "intro/intro.h"
#include "music/xm_output.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/gl_window.h"
#include "platform/wave_out.h"
#include "scene/pass_probe.h"
#include "sys/app_window.h"
#include "sys/input.h"

namespace {
using Clock = std::chrono::steady_clock;

constexpr int kFps = 30;
constexpr uint32_t kClockStart = 1000;  // as a capture's: any nonzero start

const char* const kStageNames[kIntroStageCount] = {"before the shafts", "shafts", "orbits", "the end"};

// One frame's figures: when, how long, and how long each pass took (with a CSV only).
struct FrameFigures {
  float t = 0;
  double ms = 0;
  std::array<double, kScenePassCount> pass_ms{};
  IntroStage stage = IntroStage::kBeforeShafts;
};

// The pass times of the frame being drawn: each pass waits for the driver at its end.
FrameFigures* g_frame = nullptr;
Clock::time_point g_pass_start;

void time_pass(ScenePass finished) {
  glFinish();
  const Clock::time_point now = Clock::now();
  g_frame->pass_ms[static_cast<size_t>(finished)] +=
      std::chrono::duration<double, std::milli>(now - g_pass_start).count();
  g_pass_start = now;
  gl_check_passes(scenePassName(finished));
}

// The frame at frame / fps: the virtual clock moves there, the music follows it.
void advance_to(int frame) {
  clock_set_virtual(kClockStart + capture_frame_ms(frame, kFps));
  xm_output_step();
}

FrameFigures draw_frame(AppWindow* app, int frame) {
  FrameFigures f;
  advance_to(frame);
  poll_input();
  g_frame = &f;
  glFinish();
  const Clock::time_point start = Clock::now();
  g_pass_start = start;
  intro_frame();
  gl_window_swap(app->window);
  glFinish();
  f.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  g_frame = nullptr;
  f.t = intro_time();
  f.stage = intro_stage(f.t);
  return f;
}

// "time,frame_ms,sky_ms,...,rest_ms": rest is what no pass claims (the scroller, the swap).
bool write_csv_header(std::FILE* out) {
  std::fprintf(out, "time,frame_ms");
  for (int p = 0; p < kScenePassCount; ++p) {
    std::fprintf(out, ",%s_ms", scenePassName(static_cast<ScenePass>(p)));
  }
  return std::fprintf(out, ",rest_ms\n") > 0;
}

bool write_csv_row(std::FILE* out, const FrameFigures& f) {
  double claimed = 0;
  std::fprintf(out, "%.3f,%.3f", static_cast<double>(f.t), f.ms);
  for (double ms : f.pass_ms) {
    std::fprintf(out, ",%.3f", ms);
    claimed += ms;
  }
  return std::fprintf(out, ",%.3f\n", std::max(0.0, f.ms - claimed)) > 0;
}

// Frames and milliseconds summed over a stretch or a second of demo time.
struct Tally {
  int frames = 0;
  double ms = 0;
  double fps() const { return ms > 0 ? frames * 1000.0 / ms : 0.0; }
};

struct Report {
  std::array<Tally, kIntroStageCount> stages;
  std::array<double, kIntroStageCount> stage_start{}, stage_end{};
  Tally all;
  std::vector<Tally> seconds;  // by whole second of demo time
};

void tally(Report* r, const FrameFigures& f) {
  const size_t stage = static_cast<size_t>(f.stage);
  if (r->stages[stage].frames == 0) r->stage_start[stage] = f.t;
  r->stage_end[stage] = f.t;
  for (Tally* t : {&r->stages[stage], &r->all}) ++t->frames, t->ms += f.ms;
  const size_t second = static_cast<size_t>(std::max(0.0f, f.t));
  if (r->seconds.size() <= second) r->seconds.resize(second + 1);
  ++r->seconds[second].frames;
  r->seconds[second].ms += f.ms;
}

// Only whole seconds count for the slowest: a stretch's first and last may hold a
// frame or two.
void print_report(const Report& r, const std::string& quality) {
  std::printf("kelvaron timedemo, %s quality\n", quality.c_str());
  for (int s = 0; s < kIntroStageCount; ++s) {
    const Tally& t = r.stages[static_cast<size_t>(s)];
    if (t.frames == 0) continue;
    std::printf("  %-18s %6.1f-%5.1f s  %5d frames  %7.2f fps\n", kStageNames[s],
                r.stage_start[static_cast<size_t>(s)], r.stage_end[static_cast<size_t>(s)], t.frames,
                t.fps());
  }
  double slowest = 0;
  size_t slowest_at = 0;
  for (size_t s = 0; s < r.seconds.size(); ++s) {
    const Tally& t = r.seconds[s];
    if (t.frames < kFps) continue;
    if (slowest == 0 || t.fps() < slowest) slowest = t.fps(), slowest_at = s;
  }
  if (slowest == 0) slowest = r.all.fps();  // less than a whole second drawn
  std::printf("benchmark: %d frames in %.2f s: %.2f fps; slowest second %.2f fps at %zu s\n", r.all.frames,
              r.all.ms / 1000.0, r.all.fps(), slowest, slowest_at);
  std::fflush(stdout);
}

}  // namespace

void prepare_benchmark() {
  clock_use_virtual(kClockStart);
  wave_out_use_offline({});
  xm_output_set_pacing(XmPacing::kCallerSteps);
}

bool run_benchmark(AppWindow* app, const BenchmarkSettings& s) {
  std::FILE* csv = nullptr;
  if (!s.csv.empty() && ((csv = file_open(s.csv, "w")) == nullptr || !write_csv_header(csv))) {
    std::fprintf(stderr, "kelvaron: cannot write %s: %s\n", utf8_of_path(s.csv).c_str(),
                 std::strerror(errno));
    if (csv != nullptr) std::fclose(csv);
    return false;
  }
  if (csv != nullptr) setScenePassProbe(&time_pass);  // it also does --gl-check's work
  // The frames a capture of the same stretch would write.
  CaptureSettings stretch;
  stretch.fps = kFps;
  stretch.from = s.from;
  stretch.seconds = s.seconds > 0 ? s.seconds : intro_song_seconds();
  const int first = capture_first_frame(stretch);
  const int end = capture_end_frame(stretch);
  for (int frame = 0; frame < first && stop_signal() == 0; ++frame) {
    advance_to(frame);
    intro_skip_frame();
  }
  CaptureProgress progress;
  progress_start(&progress, end - first, stderr, stderr_is_terminal());
  Report report;
  std::string failure;  // the CSV's first failed write
  for (int frame = first; frame < end && stop_signal() == 0 && !gl_check_failed(); ++frame) {
    const FrameFigures f = draw_frame(app, frame);
    tally(&report, f);
    if (csv != nullptr && failure.empty() && !write_csv_row(csv, f)) failure = std::strerror(errno);
    progress_frame(&progress, frame + 1 - first);
  }
  progress_finish(&progress, report.all.frames);
  if (csv != nullptr && std::fclose(csv) != 0 && failure.empty()) failure = std::strerror(errno);
  if (!failure.empty())
    std::fprintf(stderr, "kelvaron: writing %s failed: %s\n", utf8_of_path(s.csv).c_str(), failure.c_str());
  print_report(report, s.quality);
  return failure.empty() && !gl_check_failed();
}
