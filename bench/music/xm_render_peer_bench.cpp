// The whole command-line render against libxmp's own player doing the same job: each
// program is started to mix the same module for the same length at 44100 Hz, 16-bit
// stereo, linear interpolation, into a WAV written to /dev/null, and the CPU time of the
// whole process (user + system, from the kernel's accounting of the child) is taken. So
// loading, the file writing and the system calls count, not only the mixing that
// xm_peer_bench measures. The runs alternate (ours, libxmp's, then again, the order
// rotating) and each program's figure is the median of its runs, so that other work on a
// shared machine touches both alike; the ratio is also taken run by run, each of ours
// against the libxmp run beside it, and the median of those printed.
//
//   xm_render_peer_bench [--seconds S] [--runs N] [--xm PATH] [MODULE.xm ...]
//
// --xm times another build of kelvaron-xm (an older one, say) instead of this build's.
// Without modules it takes the demo's module from the build and the two real songs of
// the shared test modules.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

double seconds_of(const timeval& t) {
  return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
}

// Runs the command with its output and messages thrown away; the CPU seconds of the whole process, or
// a negative number when it could not run or failed.
double process_cpu(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);  // xmp writes to the terminal
  pid_t pid = 0;
  const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime);
}

struct Program {
  const char* name;
  std::vector<std::string> command;
  std::vector<double> seconds;
};

bool bench_module(const std::string& xm, const std::string& path, const std::string& seconds, int runs) {
  Program programs[] = {{"kelvaron-xm", {xm, "render", path, "-o", "/dev/null", "--seconds", seconds}, {}},
                        {"xmp",
                         {"xmp", "--norc", "--nocmd", "-q", "-l", "-t", seconds, "-i", "linear", "-f",
                          "44100", "-d", "wav", "-o", "/dev/null", path},
                         {}}};
  for (int r = 0; r < runs; ++r) {
    for (size_t k = 0; k < std::size(programs); ++k) {
      Program& p = programs[(k + static_cast<size_t>(r)) % std::size(programs)];
      const double t = process_cpu(p.command);
      if (t < 0) {
        std::fprintf(stderr, "%s failed on %s\n", p.name, path.c_str());
        return false;
      }
      p.seconds.push_back(t);
    }
  }
  const char* base = std::strrchr(path.c_str(), '/');
  std::printf("%s: %s s of sound into a WAV on /dev/null, %d alternating runs\n",
              base ? base + 1 : path.c_str(), seconds.c_str(), runs);
  const double ours = median(programs[0].seconds);
  const double peer = median(programs[1].seconds);
  for (const Program& p : programs)
    std::printf("  %-12s %7.3f s CPU (whole process)\n", p.name, median(p.seconds));
  // Each run's two programs ran one after the other: their ratio holds while the
  // machine's speed drifts between runs, which moves both medians.
  std::vector<double> ratios;
  for (int r = 0; r < runs; ++r) ratios.push_back(programs[1].seconds[r] / programs[0].seconds[r]);
  const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
  std::printf("  libxmp's player needs %.2fx the CPU of ours (pair by pair: median %.2fx, %.2f-%.2fx)\n",
              peer / ours, median(ratios), *low, *high);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string seconds = "600";
  int runs = 5;
  std::string xm = KELVARON_XM_EXE;
  std::vector<std::string> modules;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--seconds" && i + 1 < argc) seconds = argv[++i];
    else if (a == "--runs" && i + 1 < argc) runs = std::atoi(argv[++i]);
    else if (a == "--xm" && i + 1 < argc) xm = argv[++i];
    else modules.push_back(a);
  }
  if (modules.empty()) {
    modules = {KELVARON_DEMO_MODULE, KELVARON_XM_TESTDATA "/xyce-dans_la_rue.xm",
               KELVARON_XM_TESTDATA "/roadblas.xm"};
  }
  if (std::atof(seconds.c_str()) <= 0 || runs <= 0) {
    std::fprintf(stderr,
                 "usage: xm_render_peer_bench [--seconds S] [--runs N] [--xm PATH] [MODULE.xm ...]\n");
    return 2;
  }
  bool ok = true;
  for (const std::string& m : modules) ok = bench_module(xm, m, seconds, runs) && ok;
  return ok ? 0 : 1;
}
