// A PNG capture's speed, two ways side by side in one run: "stb, inline" (stb's PNG writer
// on the capture's own thread, as captures were made before the writer thread) and "fast,
// threaded" (the fast compressor on the writer thread, as the demo captures now). Each
// capture is a child process started from this one (exec, driver, set-up, frames, music,
// shutdown, as `kelvaron --capture` does); the two ways alternate, run after run, so both
// see the same machine. Printed per way: the median wall time and CPU time of the whole
// process, the capture loop's time per frame, and the PNG bytes; then the ratio of wall
// times, and whether every frame of the two captures decodes to the same pixels.
//
//   kelvaron_capture_bench [--seconds 4] [--fps 10] [--size 640x480] [--runs 3] [--dir DIR]
#include <CLI/CLI.hpp>
#include <fcntl.h>
#include <spawn.h>
#include <stb_image.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_display.h"
#include "app/capture.h"
#include "intro/intro.h"
#include "platform/video.h"
#include "sys/app_window.h"
#include "sys/gl_entry_points.h"

namespace fs = std::filesystem;

namespace {

struct Way {
  const char* name;
  const char* flag;
  PngEncoding encoding;
  int queued;
};
constexpr Way kWays[] = {{"stb, inline", "stb-inline", PngEncoding::kStb, 0},
                         {"fast, threaded", "fast-threaded", PngEncoding::kFast, 2}};

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The child: the demo's capture sequence, headless; prints the capture loop's seconds.
int run_child(const Way& way, const CaptureSettings& base, int width, int height) {
  CaptureSettings c = base;
  c.png_encoding = way.encoding;
  c.queued_frames = way.queued;
  if (!video_init(true)) return 1;
  DisplaySettings s = bench_display_settings(width, height);
  AppWindow app{};
  app.settings = &s;
  if (!create_gl_window(&app) || !load_gl_extensions()) return 1;
  if (!prepare_capture(c, width, height)) return 1;
  if (!intro_init(0, LoadingProgress{}, &s)) return 1;
  const auto start = std::chrono::steady_clock::now();
  const bool ok = run_capture(&app, c);
  std::printf("%.6f\n", seconds_since(start));
  std::fflush(stdout);
  intro_end();
  const bool finished = finish_capture(c, ok);
  destroy_gl_window(&app);
  video_quit();
  return ok && finished ? 0 : 1;
}

struct Run {
  double wall = 0, cpu = 0, loop = 0;
  bool ok = false;
};

// Starts this program again as the child for `way`, its progress lines thrown away.
Run run_once(const std::string& self, const Way& way, const std::vector<std::string>& common) {
  Run r;
  int out[2];
  if (pipe(out) != 0) return r;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args = {self, "--child", way.flag};
  args.insert(args.end(), common.begin(), common.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  FILE* child = fdopen(out[0], "r");
  if (spawned == 0 && child != nullptr && std::fscanf(child, "%lf", &r.loop) != 1) r.loop = 0;
  if (child != nullptr) std::fclose(child);
  if (spawned != 0) return r;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  r.wall = seconds_since(start);
  r.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
          static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return r;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

struct Folder {
  int frames = 0;
  uintmax_t bytes = 0;
};

Folder measure_folder(const fs::path& dir) {
  Folder f;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".png") continue;
    ++f.frames;
    f.bytes += entry.file_size();
  }
  return f;
}

// Decodes each frame of `a` and the frame of the same name in `b`: the count of frames
// whose pixels are identical, of those in `a`.
int identical_frames(const fs::path& a, const fs::path& b, int* total) {
  int same = 0;
  *total = 0;
  for (const auto& entry : fs::directory_iterator(a)) {
    if (entry.path().extension() != ".png") continue;
    ++*total;
    int wa = 0, ha = 0, ca = 0, wb = 0, hb = 0, cb = 0;
    unsigned char* pa = stbi_load(entry.path().c_str(), &wa, &ha, &ca, 3);
    unsigned char* pb = stbi_load((b / entry.path().filename()).c_str(), &wb, &hb, &cb, 3);
    if (pa != nullptr && pb != nullptr && wa == wb && ha == hb &&
        std::memcmp(pa, pb, static_cast<size_t>(wa) * ha * 3) == 0) {
      ++same;
    }
    stbi_image_free(pa);
    stbi_image_free(pb);
  }
  return same;
}

// One frame of the capture encoded in memory by each encoder, many times: the encoding's
// own cost per frame, without the drawing or the disk.
void print_encoding_times(const fs::path& frame) {
  int w = 0, h = 0, c = 0;
  unsigned char* pixels = stbi_load(frame.c_str(), &w, &h, &c, 3);
  if (pixels == nullptr) return;
  std::printf("  encoding %s alone, in memory:", frame.filename().c_str());
  for (const Way& way : kWays) {
    PngEncoder* e = png_encoder_create(w, h, 3, way.encoding);
    const unsigned char* png = nullptr;
    size_t size = 0;
    constexpr int kTimes = 10;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kTimes; ++i) png_encode_bottom_up(e, pixels, &png, &size);
    std::printf("  %s %.1f ms (%zu kB)", way.name, 1000 * seconds_since(start) / kTimes, size / 1024);
    png_encoder_destroy(e);
  }
  std::printf("\n");
  stbi_image_free(pixels);
}

}  // namespace

int main(int argc, char** argv) {
  std::string child_way;
  double seconds = 4;
  int fps = 10;
  std::string size = "640x480";
  int runs = 3;
  std::string dir = (fs::temp_directory_path() / "kelvaron-capture-bench").string();
  CLI::App cli{"A PNG capture, stb inline and fast threaded, side by side"};
  cli.add_option("--child", child_way);
  cli.add_option("--seconds", seconds, "demo seconds captured");
  cli.add_option("--fps", fps);
  cli.add_option("--size", size);
  cli.add_option("--runs", runs, "captures each way; medians are printed");
  cli.add_option("--dir", dir, "the captures go into DIR/<way>");
  CLI11_PARSE(cli, argc, argv);
  int width = 0, height = 0;
  if (std::sscanf(size.c_str(), "%dx%d", &width, &height) != 2)
    return std::fprintf(stderr, "bad --size\n"), 2;

  if (!child_way.empty()) {
    for (const Way& way : kWays) {
      if (child_way != way.flag) continue;
      CaptureSettings c;
      c.directory = fs::path(dir) / way.flag;
      c.fps = fps;
      c.seconds = seconds;
      return run_child(way, c, width, height);
    }
    return 2;
  }

  const std::vector<std::string> common = {
      "--seconds", std::to_string(seconds), "--fps", std::to_string(fps), "--size", size, "--dir", dir};
  std::vector<Run> results[2];
  for (int i = 0; i < runs; ++i) {
    for (int w = 0; w < 2; ++w) {
      fs::remove_all(fs::path(dir) / kWays[w].flag);
      results[w].push_back(run_once(argv[0], kWays[w], common));
      if (!results[w].back().ok) return std::fprintf(stderr, "the %s capture failed\n", kWays[w].name), 1;
    }
  }
  std::printf("capture of %g s at %s, %d fps, median of %d runs each:\n", seconds, size.c_str(), fps, runs);
  double wall[2] = {};
  Folder folder[2];
  for (int w = 0; w < 2; ++w) {
    std::vector<double> walls, cpus, loops;
    for (const Run& r : results[w]) {
      walls.push_back(r.wall);
      cpus.push_back(r.cpu);
      loops.push_back(r.loop);
    }
    wall[w] = median(walls);
    folder[w] = measure_folder(fs::path(dir) / kWays[w].flag);
    std::printf("  %-15s process %6.2f s wall %6.2f s CPU   loop %6.1f ms/frame   PNGs %8.1f kB/frame\n",
                kWays[w].name, wall[w], median(cpus), 1000 * median(loops) / std::max(folder[w].frames, 1),
                static_cast<double>(folder[w].bytes) / 1024 / std::max(folder[w].frames, 1));
  }
  std::printf("  whole process %.2fx faster\n", wall[0] / wall[1]);
  char last[32];
  std::snprintf(last, sizeof last, "frame_%06d.png",
                capture_end_frame(CaptureSettings{"", "", fps, 0, seconds}) - 1);
  print_encoding_times(fs::path(dir) / kWays[0].flag / last);
  int total = 0;
  const int same = identical_frames(fs::path(dir) / kWays[0].flag, fs::path(dir) / kWays[1].flag, &total);
  std::printf("  frames with identical pixels: %d of %d\n", same, total);
  return same == total && total > 0 ? 0 : 1;
}
