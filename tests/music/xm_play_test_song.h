// What the tests of kelvaron-xm play share on every system: the song they play and the
// reading of its status line.
#pragma once

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "xm_test_file.h"

// Three orders of empty 64-row patterns of four channels (23 s at speed 6), named
// "Terminal Test", written into `dir`.
inline std::filesystem::path write_play_test_song(const std::filesystem::path& dir, int tempo = 6,
                                                  int bpm = 125) {
  XmFile f(4, {0, 1, 2}, 3, 0, tempo, bpm);
  const char name[] = "Terminal Test";
  std::memcpy(f.bytes.data() + 17, name, sizeof name - 1);
  for (int p = 0; p < 3; ++p) f.pattern(64, std::vector<uint8_t>(4 * 64, 0x80));  // empty cells
  const std::filesystem::path path = dir / ("terminal-test-" + std::to_string(tempo) + ".xm");
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(f.bytes.data()), static_cast<std::streamsize>(f.bytes.size()));
  return path;
}

// What the status line says.
struct PlayStatus {
  bool seen = false;
  int seconds = 0;
  int length = 0;  // seconds
  int order = 0;
  int row = 0;
  bool paused = false;
  std::string muted;  // "1,3"
};

// Reads the song's status line from `line`; false, and `status` unchanged, when it holds
// none (or only part of one).
inline bool read_play_status(const std::string& line, PlayStatus* status) {
  static const std::regex pattern(
      R"(^Terminal Test  (\d+):(\d\d) / 0:(\d\d)  order +(\d+)/3  pattern +\d+  row +(\d+)/64)"
      R"((  muted ([\d,]+))?(  paused)? *$)");
  std::smatch m;
  if (!std::regex_search(line, m, pattern)) return false;
  *status = {true,          std::stoi(m[1]) * 60 + std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]),
             std::stoi(m[5]), m[8].matched,                          m[7].str()};
  return true;
}
