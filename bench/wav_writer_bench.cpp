// The WAV writer's cost in the two ways the program uses it: a capture hands it one
// frame's worth of sound per frame (1/fps of a second), the command-line render one
// mixing block (884 frames) at a time. Each case writes the same length of sound into a
// file in a fresh temporary folder, several times, and prints the median time per piece:
// the process's CPU time (user and system, so the kernel's part counts) and the wall
// time.
//
//   kelvaron_wav_writer_bench [--seconds S] [--runs N]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/wav_file.h"

namespace {

double clock_seconds(clockid_t id) {
  timespec t{};
  clock_gettime(id, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Case {
  const char* name;
  uint32_t piece_frames;  // sample frames per call
};

// Writes `seconds` of sound in pieces; false when the writer failed.
bool write_file(const std::filesystem::path& file, uint32_t piece_frames, double seconds, double* cpu,
                double* wall) {
  const WaveFormat format{44100, 2, 16};
  const uint32_t piece_bytes = piece_frames * 4;
  std::vector<unsigned char> piece(piece_bytes, 0x55);
  const auto pieces = static_cast<int64_t>(seconds * format.rate / piece_frames);
  WavWriter wav;
  if (!wav_open(&wav, file, format)) return false;
  const double c0 = clock_seconds(CLOCK_PROCESS_CPUTIME_ID);
  const double w0 = clock_seconds(CLOCK_MONOTONIC);
  for (int64_t i = 0; i < pieces; ++i) wav_write(&wav, piece.data(), piece_bytes);
  const bool ok = wav_close(&wav);
  *cpu = (clock_seconds(CLOCK_PROCESS_CPUTIME_ID) - c0) / static_cast<double>(pieces);
  *wall = (clock_seconds(CLOCK_MONOTONIC) - w0) / static_cast<double>(pieces);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 120;
  int runs = 5;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--seconds") seconds = std::atof(argv[i + 1]);
    if (a == "--runs") runs = std::atoi(argv[i + 1]);
  }
  if (seconds <= 0 || runs <= 0) {
    std::fprintf(stderr, "usage: kelvaron_wav_writer_bench [--seconds S] [--runs N]\n");
    return 2;
  }
  char pattern[] = "/tmp/kelvaron-wav-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const std::filesystem::path dir = pattern;
  const Case cases[] = {{"capture, 30 fps (1470 frames a piece)", 1470},
                        {"capture, 10 fps (4410 frames a piece)", 4410},
                        {"render (884-frame blocks)", 884}};
  std::printf("%.0f s of 44100 Hz 16-bit stereo per run, %d runs, medians\n", seconds, runs);
  bool ok = true;
  for (const Case& c : cases) {
    std::vector<double> cpu, wall;
    for (int r = 0; r < runs; ++r) {
      double per_cpu = 0, per_wall = 0;
      ok = write_file(dir / "bench.wav", c.piece_frames, seconds, &per_cpu, &per_wall) && ok;
      cpu.push_back(per_cpu);
      wall.push_back(per_wall);
    }
    std::printf("  %-40s %8.2f us CPU  %8.2f us wall per piece\n", c.name, 1e6 * median(cpu),
                1e6 * median(wall));
  }
  std::filesystem::remove_all(dir);
  if (!ok) std::fprintf(stderr, "a write failed\n");
  return ok ? 0 : 1;
}
