// kelvaron-xm: loads XM modules with the demo's player and reports on them.
//   kelvaron-xm info FILE              header, channels, orders, patterns, instruments
//   kelvaron-xm rows FILE [--seconds S]  one line per row start: frame order pattern row
//   kelvaron-xm render FILE... [-o OUT] [--stems DIR] ...  mixed offline into WAV, FLAC
//                                      or Ogg files, or one WAV per channel
//   kelvaron-xm play FILE... [--shuffle] ...  through the audio device (silently without
//                                      one), with a status line and keys
// Both render and play take --start, --seconds, --repeat, --mute, --solo and --stereo.
// A bad command line prints one line on stderr and exits with 2; a module that cannot
// be loaded prints a one-line reason on stderr and exits with 1 (render and play go on
// with the next module first).
#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>

#include <filesystem>
#include <vector>

#include "music/xm_file_io.h"
#include "music/xm_load.h"
#include "platform/files.h"
#include "platform/process.h"
#include "xm_args.h"
#include "xm_audio_file.h"
#include "xm_commands.h"

namespace {

std::string check_seconds(const std::string& text) {
  double s = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%lf%c", &s, &tail) != 1 || !std::isfinite(s)) {
    return "expected a number of seconds";
  }
  // An hour at most: longer runs are not what the tool is for, and an hour of WAV
  // (635 MB) stays well inside the format's 4 GB.
  if (s < 0 || s > static_cast<double>(kXmMaxSeconds)) return "must be 0 to 3600 seconds";
  return "";
}

const CLI::Validator kSeconds(check_seconds, "S");
const CLI::Validator kTime(
    [](const std::string& text) {
      int64_t frames = 0;
      return xm_parse_time(text, &frames);
    },
    "T");
const CLI::Validator kChannels(
    [](const std::string& text) {
      uint32_t channels = 0;
      return xm_parse_channels(text, &channels);
    },
    "LIST");

// "info, rows, render or play": the commands, for the line that asks for one.
std::string command_list(const CLI::App& app) {
  std::string list;
  const auto commands = app.get_subcommands({});
  for (size_t i = 0; i < commands.size(); ++i) {
    if (i > 0) list += i + 1 < commands.size() ? ", " : " or ";
    list += commands[i]->get_name();
  }
  return list;
}

// The first word that is not an option names the command; the tool's own options take
// no value, so no option's value can stand in between.
const char* first_word(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] != '-') return argv[i];
  }
  return nullptr;
}

// Why no command ran, in words that name what was given and what could be.
std::string missing_command(const CLI::App& app, int argc, char** argv) {
  const char* word = first_word(argc, argv);
  const std::string given =
      word == nullptr ? "A command is required" : "'" + std::string(word) + "' is not a command";
  return given + "; the commands are " + command_list(app);
}

// The options render and play share, as given.
struct Shared {
  double seconds = -1;
  std::string start;
  int32_t repeat = 0;
  std::string mute;
  std::string solo;
  int32_t stereo = 100;
};

void add_shared(CLI::App* command, Shared& o, const char* seconds_help) {
  command->add_option("--seconds", o.seconds, seconds_help)->check(kSeconds);
  command->add_option("--start", o.start, "start at this song time: seconds (90.5) or m:ss.mmm (1:30.5)")
      ->check(kTime);
  command->add_option("--repeat", o.repeat, "loop the song this many more times (-1: until stopped)")
      ->check(CLI::Range(-1, 1000));
  command->add_option("--mute", o.mute, "channels to leave out, as info counts them (1,3)")->check(kChannels);
  command->add_option("--solo", o.solo, "the only channels to hear (2), less those muted")->check(kChannels);
  command->add_option("--stereo", o.stereo, "stereo separation in percent: 0 mono, 100 as the song pans, to 200")
      ->check(CLI::Range(0, 200));
}

XmSpan span_of(const Shared& o) {
  XmSpan span;
  if (!o.start.empty()) xm_parse_time(o.start, &span.start);
  span.seconds = o.seconds;
  span.repeat = o.repeat;
  return span;
}

XmHearing hearing_of(const Shared& o) {
  XmHearing h;
  uint32_t solo = 0;
  if (!o.solo.empty() && xm_parse_channels(o.solo, &solo).empty()) h.muted = ~solo;
  uint32_t mute = 0;
  if (!o.mute.empty() && xm_parse_channels(o.mute, &mute).empty()) h.muted |= mute;
  h.stereo = o.stereo;
  return h;
}

bool is_folder(const std::string& path) {
  std::error_code ignored;
  return !path.empty() && (path.back() == '/' || std::filesystem::is_directory(path_from_utf8(path), ignored));
}

// What render's outputs make of the inputs: empty when they fit, else why not.
std::string check_render(const std::vector<std::string>& files, XmRenderOutput& out, const Shared& o) {
  out.folder = out.path != "-" && is_folder(out.path);
  if (files.size() > 1 && !out.path.empty() && !out.folder)
    return "several modules need --output to name a folder (or no --output: each beside its module)";
  if (files.size() > 1 && !out.levels.empty()) return "--levels takes one module";
  if (o.repeat == kXmEndless && o.seconds < 0) return "--repeat -1 needs --seconds to end the render";
  if (out.path.empty() || out.path == "-" || out.folder || xm_is_device(out.path)) return "";
  XmFileKind kind;
  if (!xm_file_kind(out.path, &kind)) return "--output: " + out.path + ": the name must end in .wav, .flac or .ogg";
  if (kind != XmFileKind::kWav && !xm_compressed_formats())
    return "--output: " + out.path + ": FLAC and Ogg Vorbis are not in this build; write a .wav file";
  return "";
}

}  // namespace

XmSong* xm_load_or_report(const std::string& path) {
  xm_use_file_io();
  std::string reason;
  XmSong* song = xm_load(reinterpret_cast<intptr_t>(path.c_str()), &reason);
  if (song == nullptr) std::fprintf(stderr, "kelvaron-xm: %s: %s\n", path.c_str(), reason.c_str());
  return song;
}

namespace {

int refuse(const std::string& why) {
  std::fprintf(stderr, "kelvaron-xm: %s (see --help)\n", why.c_str());
  return 2;
}

int run(int argc, char** argv) {
  CLI::App app{"Loads XM modules with the demo's player and reports on them."};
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
  std::vector<std::string> files;
  XmRenderOutput output;
  Shared render_options;
  CLI::App* render =
      app.add_subcommand("render", "mix into 16-bit stereo 44100 Hz files (WAV, FLAC, Ogg) or stems");
  render->add_option("FILE", files, "XM modules")->required();
  render->add_option("-o,--output", output.path,
                     "file to write (.wav, .flac or .ogg), - for WAV on the standard output, or a folder "
                     "for several modules; without it, <module>.wav beside each module");
  render->add_flag("--force", output.force, "replace files that exist");
  render->add_option("--stems", output.stems,
                     "also write one 32-bit float WAV per sounding channel, <song>-chNN.wav, into this folder "
                     "(alone unless --output is given)");
  render->add_option("--levels", output.levels,
                     "also write the RMS of left and right per 100 ms window to this file");
  add_shared(render, render_options, "mix this many seconds from the start instead of to the song's end");
  Shared play_options;
  bool quiet = false;
  bool shuffle = false;
  CLI::App* play = app.add_subcommand("play", "play through the audio device (silently without one)");
  play->add_option("FILE", files, "XM modules, played in turn")->required();
  add_shared(play, play_options,
             "stop when the song time reaches this many seconds past the start instead of at the "
             "song's end");
  play->add_flag("--shuffle", shuffle, "play the modules in a random order");
  play->add_flag("-q,--quiet", quiet, "show nothing on the standard output");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e);  // --help, of the tool or a command
    const bool no_command =
        app.get_subcommands().empty() && dynamic_cast<const CLI::RequiredError*>(&e) != nullptr;
    return refuse(no_command ? missing_command(app, argc, argv) : e.what());
  }

  if (render->parsed()) {
    if (const std::string why = check_render(files, output, render_options); !why.empty()) return refuse(why);
    return xm_render_command(files, output, span_of(render_options), hearing_of(render_options));
  }
  if (play->parsed()) {
    return xm_play_command(files, span_of(play_options), hearing_of(play_options), shuffle, quiet);
  }
  XmSong* song = xm_load_or_report(file);
  if (song == nullptr) return 1;
  const int status = info->parsed() ? xm_info_command(*song) : xm_rows_command(song, seconds);
  xm_free(song);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    // In UTF-8 on every system: file names with any characters reach the files.
    std::vector<std::string> args = process_arguments(argc, argv);
    std::vector<char*> pointers;
    for (std::string& a : args) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    return run(static_cast<int>(args.size()), pointers.data());
  } catch (const std::exception& e) {  // out of memory, or a fault in the option parser
    std::fprintf(stderr, "kelvaron-xm: %s\n", e.what());
    return 1;
  }
}
