// Capture: the demo rendered on a virtual clock, each frame read back into a PNG and
// the music the offline sink "plays" written to a WAV, or both piped into ffmpeg to
// make a video. The same command gives the same files, and a stretch of the demo (from
// a later start) gives the same frames and sound as that stretch of a whole capture.
// Main thread.
#pragma once

#include <filesystem>
#include <string>

#include "platform/image_file.h"

struct AppWindow;

struct CaptureSettings {
  std::filesystem::path directory;  // frame_000000.png ..., audio.wav
  std::filesystem::path video;      // instead: this video file, made by ffmpeg
  int fps = 30;
  double from = 0;     // first demo time to write
  double seconds = 0;  // last demo time to write
  // How the PNGs are made: compressed fast, on a thread of their own with this many
  // frames queued behind the one being written (0: on the capture's own thread).
  PngEncoding png_encoding = PngEncoding::kFast;
  int queued_frames = 2;
  // The program that makes a video: a file name, or a name looked up on PATH.
  std::string ffmpeg = "ffmpeg";
};

// Before the director's set-up: the virtual clock, the offline audio sink and the
// caller-paced music; for a video, ffmpeg started for frames of width x height. False
// (with a reason on stderr) when the directory cannot be made or ffmpeg not started.
bool prepare_capture(const CaptureSettings& settings, int width, int height);

// After the set-up: renders the frames at 0, 1/fps, 2/fps, ... up to `seconds`, and
// writes those from `from` on (frame k into frame_<k>.png, numbered from demo time 0,
// so stretches join by copying their folders together); the frames before `from` are
// computed without drawing. Reports progress on stderr, counting only the frames
// written. Every write is checked (the frames, the sound, the log): the first that fails
// ends the capture at once with one line on stderr naming the file and the system's
// reason, and false. Stops early (true) when a stop signal arrives.
bool run_capture(AppWindow* app, const CaptureSettings& settings);

// After the music has stopped (so the sound is complete): ends the video, waiting for
// ffmpeg, and gives it the asked name when ffmpeg ended with status 0, the sound was
// whole and the capture `captured` (went well, or was stopped); otherwise no file is
// left under that name or the partial one. False (with a reason on stderr) when ffmpeg
// failed, the capture did, or the sound's last writes did.
bool finish_capture(const CaptureSettings& settings, bool captured);

// The frames a capture writes: from the first at or after `from` to the last at or
// before `seconds`; frame k is at k / fps, rounded to the millisecond.
int capture_first_frame(const CaptureSettings& settings);
int capture_end_frame(const CaptureSettings& settings);  // one past the last
uint32_t capture_frame_ms(int frame, int fps);
