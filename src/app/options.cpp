#include "app/options.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {
// The licence travels with the version: a packager or user asking what this is learns
// on what terms they may use it.
constexpr const char* kVersion = "kelvaron " KELVARON_VERSION "\nMIT licence; see LICENSE";

// Times in seconds are at most a day: the run counts them in milliseconds on a 32-bit
// clock, which a time past 49 days would wrap around (a capture of --seconds 4294968
// would end after 22 frames).
constexpr double kMaxSeconds = 86400;

// A number of seconds from 0 to kMaxSeconds. Not a NaN: CLI11's ranges compare, and
// every comparison with one fails, so they let it through.
std::string check_time(const std::string& text) {
  char* end = nullptr;
  const double t = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0') return "expected a number of seconds";
  if (!(t >= 0 && t <= kMaxSeconds)) return "must be 0 to 86400 seconds (a day)";
  return "";
}

// A time as above, and more than none.
std::string check_duration(const std::string& text) {
  const std::string why = check_time(text);
  if (!why.empty()) return why;
  return std::strtod(text.c_str(), nullptr) > 0 ? "" : "must be more than 0 seconds";
}

// "WxH" with both sides within what a window can have.
std::string check_size(const std::string& text) {
  int w = 0, h = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &tail) != 2) return "expected WxH, e.g. 1280x720";
  if (w < 16 || h < 16 || w > 16384 || h > 16384) return "width and height must be 16 to 16384";
  return "";
}

// An existing folder; named in the message, since the path is what the user mistyped.
std::string check_folder(const std::string& text) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(text, error);
  if (!std::filesystem::exists(status)) return "no folder " + text;
  if (!std::filesystem::is_directory(status)) return text + " is not a folder";
  return "";
}

// "A-B" in seconds, A before B.
bool parse_loop(const std::string& text, std::pair<double, double>* loop) {
  double a = 0, b = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%lf-%lf%c", &a, &b, &tail) != 2) return false;
  if (!(a >= 0) || !(b > a) || !(b <= kMaxSeconds)) return false;
  *loop = {a, b};
  return true;
}

std::string check_loop(const std::string& text) {
  std::pair<double, double> loop;
  return parse_loop(text, &loop) ? "" : "expected A-B in seconds with A before B, up to 86400, e.g. 30-45.5";
}

std::string check_not_empty(const std::string& text) { return text.empty() ? "must not be empty" : ""; }

struct Flags {
  bool wide = false;
  bool narrow = false;
};

// The demo maker's mode and the options only it takes.
void add_dev_options(CLI::App& app, Options* o, std::string* loop) {
  app.add_flag("--dev", o->dev,
               "the demo maker's mode: pause, seek, loop, timeline, overlay (F1), screenshots (F12), "
               "edited shader files rebuilt while it runs");
  app.add_option("--shader-dir", o->shader_dir, "with --dev: read and watch the shader files in DIR")
      ->check(CLI::Validator(check_folder, "DIR"));
  app.add_option("--start", o->start, "with --dev: open at this many seconds of demo time")
      ->check(CLI::Validator(check_time, "SECONDS"));
  app.add_flag("--paused", o->paused, "with --dev: open paused");
  app.add_option("--loop", *loop, "with --dev: play from A to B seconds over and over")
      ->check(CLI::Validator(check_loop, "A-B"));
}

// The timedemo, the light shafts' quality and vertical sync.
void add_speed_options(CLI::App& app, Options* o) {
  app.add_flag("--benchmark", o->benchmark,
               "the timedemo: draw the demo's frames (--from to --seconds, default all) as fast as they go, "
               "no dialog, no sound device, and print the frame rates");
  app.add_option("--benchmark-csv", o->benchmark_csv, "with --benchmark: one row per frame into FILE")
      ->check(CLI::Validator(check_not_empty, "FILE"));
  app.add_option("--quality", o->quality,
                 "light shafts: exact, fast or auto (measured at start; the default, but exact for captures)")
      ->check(CLI::IsMember({"exact", "fast", "auto"}));
  app.add_flag("--vsync", o->vsync, "wait for the display at each frame (vertical synchronisation)");
}

// What --benchmark needs and excludes; empty when all is well.
std::string check_benchmark(const Options& o) {
  if (o.benchmark_csv && !o.benchmark) return "--benchmark-csv needs --benchmark";
  if (!o.benchmark) return "";
  if (o.capture || o.video || o.dev) return "--benchmark does not go with --capture, --video or --dev";
  if (o.seconds && o.from > *o.seconds) return "--from lies after --seconds";
  return "";
}

// What --dev needs and excludes; empty when all is well.
std::string check_dev(const Options& o) {
  if (!o.dev && (o.start || o.paused || o.loop)) return "--start, --paused and --loop need --dev";
  if (o.dev && (o.capture || o.video)) return "--dev does not go with --capture or --video";
  return "";
}

void add_options(CLI::App& app, Options* o, std::string* size, Flags* flags) {
  app.add_flag("--no-setup", o->skip_setup, "skip the setup dialog; unset options take its preselection");
  app.add_option("--size", *size, "window size, e.g. 1280x720")->check(CLI::Validator(check_size, "WxH"));
  app.add_flag("--fullscreen", o->fullscreen, "switch the display to the chosen size");
  auto* wide = app.add_flag("--widescreen", flags->wide, "use the 16:10 projection");
  app.add_flag("--no-widescreen", flags->narrow, "use the 4:3 projection")->excludes(wide);
  app.add_option("--framebuffer", o->framebuffer, "off-screen framebuffer size")
      ->check(CLI::IsMember({"screen", "256", "512", "1024"}));
  app.add_flag("--no-postfx", o->no_postfx, "turn the post-processing effects off");
  app.add_flag("--headless", o->headless, "render without a display (off-screen)");
  app.add_flag("--gl-check", o->gl_check,
               "check for GL errors after every drawing pass; the first one ends the run (status 1)");
  app.add_option("--seconds", o->seconds, "end after this many seconds of demo time")
      ->check(CLI::Validator(check_duration, "SECONDS"));
  auto* capture =
      app.add_option("--capture", o->capture, "render frames (PNG) and sound (WAV) into DIR, headless");
  app.add_option("--video", o->video, "render into a video FILE through ffmpeg, headless")->excludes(capture);
  app.add_option("--ffmpeg", o->ffmpeg, "--video: the ffmpeg PROGRAM to run (else ffmpeg from PATH)")
      ->check(CLI::Validator(check_not_empty, "PROGRAM"));
  app.add_option("--from", o->from, "capture from this many seconds of demo time on")
      ->check(CLI::Validator(check_time, "SECONDS"));
  app.add_option("--fps", o->fps, "capture frame rate")->check(CLI::Range(1, 240));
  auto* log_dir = app.add_option("--log-dir", o->log_dir, "write debug.txt into DIR (made if missing)")
                      ->check(CLI::Validator(check_not_empty, "DIR"));
  app.add_flag("--log-to-state-dir", o->log_to_state_dir,
               "write debug.txt into $XDG_STATE_HOME/kelvaron (else ~/.local/state/kelvaron)")
      ->excludes(log_dir);
  app.set_version_flag("--version", kVersion);
}
}  // namespace

ParseResult parse_options(int argc, char** argv, Options* o) {
  CLI::App app{"kelvaron: a real-time flight through a solar system, with its own soundtrack", "kelvaron"};
  app.allow_windows_style_options(false);  // a "/dir" argument is a folder on every system
  std::string size;
  std::string loop;
  Flags flags;
  add_options(app, o, &size, &flags);
  add_dev_options(app, o, &loop);
  add_speed_options(app, o);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return {ParseResult::kExit, 0, app.help()};
  } catch (const CLI::CallForVersion&) {
    return {ParseResult::kExit, 0, std::string(kVersion) + "\n"};
  } catch (const CLI::ParseError& e) {
    return {ParseResult::kExit, 2, std::string("kelvaron: ") + e.what() + " (see --help)\n"};
  }
  if (flags.wide || flags.narrow) o->widescreen = flags.wide;
  if (!loop.empty()) parse_loop(loop, &o->loop.emplace());
  if (const std::string dev = check_dev(*o); !dev.empty())
    return {ParseResult::kExit, 2, "kelvaron: " + dev + " (see --help)\n"};
  if (const std::string benchmark = check_benchmark(*o); !benchmark.empty())
    return {ParseResult::kExit, 2, "kelvaron: " + benchmark + " (see --help)\n"};
  const bool capturing = o->capture || o->video;
  if (o->ffmpeg && !o->video)
    return {ParseResult::kExit, 2, "kelvaron: --ffmpeg needs --video (see --help)\n"};
  if (capturing && !o->seconds)
    return {ParseResult::kExit, 2, "kelvaron: --capture and --video need --seconds (see --help)\n"};
  if (o->from > 0 && !capturing && !o->benchmark)
    return {ParseResult::kExit, 2, "kelvaron: --from needs --capture, --video or --benchmark (see --help)\n"};
  if (capturing && o->from > *o->seconds)
    return {ParseResult::kExit, 2, "kelvaron: --from lies after --seconds (see --help)\n"};
  if (o->shader_dir && !o->dev)
    return {ParseResult::kExit, 2, "kelvaron: --shader-dir needs --dev (see --help)\n"};
  if (capturing) o->headless = true;  // frames are read back, nobody watches
  if (!size.empty()) std::sscanf(size.c_str(), "%dx%d", &o->width.emplace(), &o->height.emplace());
  const bool display_option = !size.empty() || o->fullscreen || o->widescreen.has_value() ||
                              o->framebuffer.has_value() || o->no_postfx || o->headless;
  o->skip_setup = o->skip_setup || display_option || o->benchmark;
  return {};
}
