// Start-up time, step by step: from exec to the first finished frame, with Mesa's
// shader cache warm and cold. The bench starts itself again as a child process for
// every run (so each run pays exec, dynamic linking and driver loading like the demo
// does); the child performs the demo's start sequence headless: image decoding ahead,
// video, window and GL context, GL entry points, the director's set-up (GL state,
// content, music), one frame, and glFinish. It reports the time of each step on the
// system's steady clock, which parent and child share. --no-prefetch and
// --no-large-pages take back those two steps of the start, for comparison.
//
// Warm: every run uses one shader cache directory that an untimed first run filled.
// Cold: every run gets a new empty MESA_SHADER_CACHE_DIR, as on a fresh machine.
//
// Then, in this process: what two suspects cost alone (the sphere meshes, the image
// decoding) for comparison.
#include <CLI/CLI.hpp>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_display.h"
#include "intro/intro.h"
#include "intro/intro_images.h"
#include "platform/gl_window.h"
#include "platform/memory.h"
#include "platform/video.h"
#include "scene/tes_sphere.h"
#include "sys/app_window.h"
#include "sys/gl_entry_points.h"
#include "sys/loaders/image.h"
#include "sys/loaders/image_prefetch.h"
#include "sys/log.h"

namespace {

using Clock = std::chrono::steady_clock;

double nowMs() { return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count(); }

const char* kSteps[] = {"exec to main",
                        "video",
                        "window and context",
                        "GL entry points",
                        "set-up: GL state",
                        "set-up: content",
                        "set-up: music",
                        "first frame",
                        "total"};
constexpr int kStepCount = 9;

struct Marks {
  double at[kStepCount + 1];
  int count = 0;
  void mark() { at[count++] = nowMs(); }
};

Marks* g_marks = nullptr;

// The director reports 0, 50 (GL state set), 60 (content built), 100 and 200 (music
// started); the set-up's steps are timed between those reports.
void onProgress(void*, int32_t progress) {
  if (progress == 50 || progress == 60 || progress == 200) g_marks->mark();
}

// The child: the demo's start sequence with a timestamp after each step.
int runChild(double execMs, int width, int height, bool prefetch, bool largePages) {
  if (largePages) prefer_large_pages();
  Marks marks;
  g_marks = &marks;
  marks.at[marks.count++] = execMs;
  marks.mark();
  log_open();
  if (prefetch) intro_start_image_prefetch();
  if (!video_init(true)) return 1;
  marks.mark();
  DisplaySettings s = bench_display_settings(width, height);
  AppWindow app{};
  app.settings = &s;
  if (!create_gl_window(&app)) return 1;
  marks.mark();
  if (!load_gl_extensions()) return 1;
  marks.mark();
  if (!intro_init(0, LoadingProgress{nullptr, &onProgress}, &s)) return 1;
  end_image_prefetch();
  intro_frame();
  glFinish();
  marks.mark();
  for (int i = 1; i < marks.count; ++i) std::printf("%.3f ", marks.at[i] - marks.at[i - 1]);
  std::printf("%.3f\n", marks.at[marks.count - 1] - marks.at[0]);
  std::fflush(stdout);
  std::_Exit(0);  // the split is printed; teardown is not start-up
}

std::vector<std::string> g_childFlags;

// This process's environment with the child's shader cache in place of any other.
std::vector<std::string> childEnvironment(const std::string& cacheDir) {
  std::vector<std::string> env = {"MESA_SHADER_CACHE_DIR=" + cacheDir};
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "MESA_SHADER_CACHE_DIR=", 22) != 0) env.emplace_back(*e);
  }
  return env;
}

// The null-terminated array exec takes, pointing into `strings`.
std::vector<char*> execArray(std::vector<std::string>& strings) {
  std::vector<char*> array;
  for (std::string& s : strings) array.push_back(s.data());
  array.push_back(nullptr);
  return array;
}

// Starts the child straight from this process (no shell in between, whose own start
// would count as the demo's) with the given shader cache, and reads its split.
std::vector<double> runOnce(const std::string& self, const std::string& cacheDir, int width, int height) {
  std::vector<std::string> env = childEnvironment(cacheDir);
  std::vector<double> steps;
  int out[2];
  if (pipe(out) != 0) return steps;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  char exec[32];
  std::snprintf(exec, sizeof exec, "%.3f", nowMs());
  std::vector<std::string> args = {
      self, "--child", "--size", std::to_string(width) + "x" + std::to_string(height), "--exec-ms", exec};
  args.insert(args.end(), g_childFlags.begin(), g_childFlags.end());
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, self.c_str(), &actions, nullptr, execArray(args).data(), execArray(env).data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  FILE* child = fdopen(out[0], "r");
  double v = 0.0;
  while (spawned == 0 && child != nullptr && std::fscanf(child, "%lf", &v) == 1) steps.push_back(v);
  if (child != nullptr) std::fclose(child);
  if (spawned == 0) waitpid(pid, nullptr, 0);
  return steps;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

void printRuns(const char* title, const std::vector<std::vector<double>>& runs) {
  std::printf("%s, median of %zu runs (ms):\n", title, runs.size());
  for (int s = 0; s < kStepCount; ++s) {
    std::vector<double> column;
    for (const auto& r : runs) {
      if (static_cast<int>(r.size()) == kStepCount) column.push_back(r[s]);
    }
    std::printf("  %-22s %8.1f\n", kSteps[s], median(column));
  }
}

// The ten spheres' CPU build (capacity arrays, subdivision), without GL, kept alive
// as the demo keeps them. Run first, on a fresh heap, as in the demo.
double sphereBuildMs() {
  const double start = nowMs();
  std::vector<tesSphere> spheres(10);
  for (tesSphere& sphere : spheres) sphere.build(0.5f, 3);
  const double ms = nowMs() - start;
  for (tesSphere& sphere : spheres) {
    free_vec3_buffer(&sphere.positions);
    free_vec3_buffer(&sphere.normals);
    free_vec2_buffer(&sphere.texCoords);
    free_index_buffer(&sphere.indices);
  }
  return ms;
}

double decodeAllMs() {
  const double start = nowMs();
  for (const ImageRef& ref : intro_images()) {
    DecodedImage image = ref.type[0] == 'J' ? load_jpg_resource(ref.id) : load_png_resource(ref.id);
    free_image(&image);
  }
  return nowMs() - start;
}

}  // namespace

int main(int argc, char** argv) {
  bool child = false;
  double execMs = 0.0;
  int runs = 5;
  std::string size = "640x480";
  bool noPrefetch = false;
  bool noLargePages = false;
  CLI::App app{"Times the demo's start, exec to first frame, shader cache warm and cold."};
  app.add_flag("--child", child, "run the start sequence once (used by the bench itself)");
  app.add_option("--exec-ms", execMs, "steady-clock time the parent started the child");
  app.add_option("--runs", runs, "runs per cache state")->check(CLI::PositiveNumber);
  app.add_option("--size", size, "window size WxH");
  app.add_flag("--no-prefetch", noPrefetch, "decode the images on the main thread, when loaded");
  app.add_flag("--no-large-pages", noLargePages, "leave the heap in small pages");
  CLI11_PARSE(app, argc, argv);
  int width = 0, height = 0;
  if (std::sscanf(size.c_str(), "%dx%d", &width, &height) != 2) return 2;
  if (child) return runChild(execMs, width, height, !noPrefetch, !noLargePages);
  if (noPrefetch) g_childFlags.emplace_back("--no-prefetch");
  if (noLargePages) g_childFlags.emplace_back("--no-large-pages");

  const double spheresMs = sphereBuildMs();
  const double decodeMs = decodeAllMs();
  namespace fs = std::filesystem;
  const std::string self = fs::canonical("/proc/self/exe").string();
  const fs::path scratch = fs::temp_directory_path() / "kelvaron-startup-bench";
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  // The children write their debug.txt here.
  fs::current_path(scratch);
  const std::string warm = (scratch / "warm-cache").string();
  runOnce(self, warm, width, height);  // fills the warm cache
  std::vector<std::vector<double>> warmRuns, coldRuns;
  for (int i = 0; i < runs; ++i) {
    warmRuns.push_back(runOnce(self, warm, width, height));
    coldRuns.push_back(runOnce(self, (scratch / ("cold-" + std::to_string(i))).string(), width, height));
  }
  std::printf("%s, framebuffer 512\n", size.c_str());
  printRuns("shader cache warm", warmRuns);
  printRuns("shader cache cold", coldRuns);
  std::printf(
      "alone, in one process: sphere meshes (10, CPU) %.1f ms, image decoding "
      "(%zu images, one thread) %.1f ms\n",
      spheresMs, intro_images().size(), decodeMs);
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(scratch);
  return 0;
}
