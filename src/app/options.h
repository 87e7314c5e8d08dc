// The command line: display options that replace the setup dialog, and run limits.
#pragma once

#include <optional>
#include <string>
#include <utility>

struct Options {
  bool skip_setup = false;  // any display option, or --no-setup
  std::optional<int> width, height;
  bool fullscreen = false;
  std::optional<bool> widescreen;
  std::optional<std::string> framebuffer;  // "screen", "256", "512", "1024"
  bool no_postfx = false;
  bool headless = false;               // render without a display (off-screen driver)
  bool gl_check = false;               // read the GL error flag after every pass
  std::optional<double> seconds;       // end after this much demo time
  std::optional<std::string> capture;  // render frames and sound into this folder
  std::optional<std::string> video;    // or pipe them into ffmpeg, making this file
  std::optional<std::string> ffmpeg;   // --video: run this program as ffmpeg
  int fps = 30;                        // capture frame rate
  double from = 0;                     // capture from this demo time on
  // How finely the light shafts are drawn: "exact", "fast" or "auto" (measured at
  // start-up); unset: auto for live runs and the timedemo, exact for captures.
  std::optional<std::string> quality;
  bool vsync = false;  // ask the driver to wait for the display at each swap
  // The timedemo: the frames of --from to --seconds at 30 a second, as fast as they go.
  bool benchmark = false;
  std::optional<std::string> benchmark_csv;  // one row per frame into this file
  std::optional<std::string> log_dir;  // debug.txt goes here instead of the working directory
  bool log_to_state_dir = false;       // ... or into the user's state folder
  // The demo maker's mode: time control, loop, timeline, overlay, screenshots, and shader
  // files watched and rebuilt when they change.
  bool dev = false;
  std::optional<std::string> shader_dir;        // --dev: read and watch the shader files here
  std::optional<double> start;                  // --dev: open at this demo time
  bool paused = false;                          // --dev: open paused
  std::optional<std::pair<double, double>> loop;  // --dev: wrap from the second time to the first
};

struct ParseResult {
  enum Kind { kRun, kExit } kind = kRun;
  int exit_code = 0;   // for kExit: 0 after --help/--version, 2 after an error
  std::string output;  // what to print (stdout for 0, stderr for 2)
};

ParseResult parse_options(int argc, char** argv, Options* options);
