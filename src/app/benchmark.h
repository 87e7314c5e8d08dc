// The timedemo: the demo's frames at a capture's steps of demo time (30 a second), drawn
// as fast as the machine can, with no sound device and nothing written but the report.
// What a user runs to see what their machine does. Main thread.
#pragma once

#include <filesystem>
#include <string>

struct AppWindow;

struct BenchmarkSettings {
  double from = 0;     // first demo time drawn (the frames before it are computed only)
  double seconds = 0;  // last demo time drawn; 0 for one pass of the song
  std::filesystem::path csv;  // one row per frame, when given
  std::string quality;        // the quality drawn, named in the report
};

// Before the director's set-up: the virtual clock and the music stepped by the caller,
// its sound going nowhere.
void prepare_benchmark();

// After the set-up: draws the frames, shows progress on stderr, and prints on stdout the
// frame rate per stretch of the demo and the last line,
//   "benchmark: 450 frames in 14.21 s: 31.67 fps; slowest second 29.80 fps at 71 s".
// False (with a reason on stderr) when the CSV cannot be written. Stops early, still
// reporting, on a stop signal.
bool run_benchmark(AppWindow* app, const BenchmarkSettings& settings);
