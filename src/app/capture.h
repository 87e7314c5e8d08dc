// Capture: the demo rendered on a virtual clock, each frame read back into a PNG and
// the music the offline sink "plays" written to a WAV. The same command gives the same
// files. Main thread.
#pragma once

#include <filesystem>

struct AppWindow;

struct CaptureSettings {
  std::filesystem::path directory;  // frame_000000.png ..., audio.wav
  int fps = 30;
  double seconds = 0;  // demo time to capture
};

// Before the director's set-up: the virtual clock and the offline audio sink.
// False (with a reason on stderr) when the directory cannot be made.
bool prepare_capture(const CaptureSettings& settings);

// After the set-up: renders frames at 0, 1/fps, 2/fps, ... until `seconds`.
// Returns false when a frame could not be written.
bool run_capture(AppWindow* app, const CaptureSettings& settings);
