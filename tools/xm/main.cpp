// kelvaron-xm: loads an XM module with the demo's player and reports on it.
//   kelvaron-xm info FILE              header, channels, orders, patterns, instruments
//   kelvaron-xm rows FILE [--seconds S]  one line per row start: frame order pattern row
// A module that cannot be loaded prints a one-line reason on stderr and exits with 1.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "music/xm_file_io.h"
#include "music/xm_load.h"
#include "xm_commands.h"

namespace {

XmSong* load_or_report(const std::string& path) {
  xm_use_file_io();
  std::string reason;
  XmSong* song = xm_load(reinterpret_cast<intptr_t>(path.c_str()), &reason);
  if (song == nullptr) std::fprintf(stderr, "kelvaron-xm: %s: %s\n", path.c_str(), reason.c_str());
  return song;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Loads an XM module with the demo's player and reports on it."};
  app.require_subcommand(1);
  std::string file;
  double seconds = -1;
  CLI::App* info = app.add_subcommand("info", "header, channels, order list, patterns, instruments, samples");
  info->add_option("FILE", file, "XM module")->required();
  CLI::App* rows = app.add_subcommand("rows", "row timeline at 44100 Hz: frame order pattern row");
  rows->add_option("FILE", file, "XM module")->required();
  rows->add_option("--seconds", seconds, "run this many seconds instead of one pass of the song")
      ->check(CLI::NonNegativeNumber);
  CLI11_PARSE(app, argc, argv);

  XmSong* song = load_or_report(file);
  if (song == nullptr) return 1;
  int status = info->parsed() ? xm_info_command(*song) : xm_rows_command(song, seconds);
  xm_free(song);
  return status;
}
