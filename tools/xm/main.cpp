// kelvaron-xm: loads an XM module with the demo's player and reports on it.
//   kelvaron-xm info FILE              header, channels, orders, patterns, instruments
//   kelvaron-xm rows FILE [--seconds S]  one line per row start: frame order pattern row
//   kelvaron-xm render FILE -o OUT.wav [--seconds S] [--levels OUT.txt]  mixed offline
//                                      into a WAV file (and its RMS per 100 ms)
//   kelvaron-xm play FILE [--seconds S]  through the audio device (silently without one)
// A bad command line prints one line on stderr and exits with 2; a module that cannot
// be loaded prints a one-line reason on stderr and exits with 1.
#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>

#include "music/xm_file_io.h"
#include "music/xm_load.h"
#include "xm_commands.h"

namespace {

// An hour at most: longer runs are not what the tool is for, and an hour of WAV (635 MB)
// stays well inside the format's 4 GB.
constexpr double kMaxSeconds = 3600;

std::string check_seconds(const std::string& text) {
  double s = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%lf%c", &s, &tail) != 1 || !std::isfinite(s)) {
    return "expected a number of seconds";
  }
  if (s < 0 || s > kMaxSeconds) return "must be 0 to 3600 seconds";
  return "";
}

const CLI::Validator kSeconds(check_seconds, "S");

XmSong* load_or_report(const std::string& path) {
  xm_use_file_io();
  std::string reason;
  XmSong* song = xm_load(reinterpret_cast<intptr_t>(path.c_str()), &reason);
  if (song == nullptr) std::fprintf(stderr, "kelvaron-xm: %s: %s\n", path.c_str(), reason.c_str());
  return song;
}

int run(int argc, char** argv) {
  CLI::App app{"Loads an XM module with the demo's player and reports on it."};
  app.allow_windows_style_options(false);  // "/work/a.xm" is a file name on every system
  app.require_subcommand(1);
  app.set_version_flag("--version", "kelvaron-xm " KELVARON_VERSION "\nMIT licence; see LICENSE");
  std::string file;
  double seconds = -1;
  CLI::App* info = app.add_subcommand("info", "header, channels, order list, patterns, instruments, samples");
  info->add_option("FILE", file, "XM module")->required();
  CLI::App* rows = app.add_subcommand("rows", "row timeline at 44100 Hz: frame order pattern row");
  rows->add_option("FILE", file, "XM module")->required();
  rows->add_option("--seconds", seconds, "run this many seconds instead of one pass of the song")
      ->check(kSeconds);
  std::string out_path;
  std::string levels_path;
  CLI::App* render = app.add_subcommand("render", "mix into a 16-bit stereo 44100 Hz WAV file");
  render->add_option("FILE", file, "XM module")->required();
  render->add_option("-o,--output", out_path, "WAV file to write")->required();
  render->add_option("--seconds", seconds, "mix this many seconds instead of one pass of the song")
      ->check(kSeconds);
  render->add_option("--levels", levels_path,
                     "also write the RMS of left and right per 100 ms window to this file");
  CLI::App* play = app.add_subcommand("play", "play through the audio device (silently without one)");
  play->add_option("FILE", file, "XM module")->required();
  play->add_option("--seconds", seconds, "play this many seconds instead of one pass of the song")
      ->check(kSeconds);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e);  // --help, of the tool or a command
    std::fprintf(stderr, "kelvaron-xm: %s (see --help)\n", e.what());
    return 2;
  }

  XmSong* song = load_or_report(file);
  if (song == nullptr) return 1;
  int status = info->parsed()     ? xm_info_command(*song)
               : rows->parsed()   ? xm_rows_command(song, seconds)
               : render->parsed() ? xm_render_command(song, out_path, seconds, levels_path)
                                  : xm_play_command(song, seconds);
  xm_free(song);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {  // out of memory, or a fault in the option parser
    std::fprintf(stderr, "kelvaron-xm: %s\n", e.what());
    return 1;
  }
}
