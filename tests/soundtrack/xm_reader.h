// A small independent XM reader for the soundtrack tests: header, order list,
// unpacked pattern cells and the first sample of every instrument. It checks that
// every declared size adds up to the end of the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ReadCell {
  uint8_t note = 0, instrument = 0, volume = 0, effect = 0, param = 0;
};

struct ReadPattern {
  int rows = 0;
  std::vector<ReadCell> cells;
};

struct ReadInstrument {
  int samples = 0;
  uint32_t loop_start = 0, loop_length = 0;  // in frames, of the first sample
  bool forward_loop = false;
  std::vector<int16_t> frames;  // the first sample, decoded
};

struct ReadModule {
  std::string error;  // empty when the file was read to its end without a fault
  int version = 0, song_length = 0, restart = 0, channels = 0, flags = 0, tempo = 0, bpm = 0;
  std::vector<int> orders;
  std::vector<ReadPattern> patterns;
  std::vector<ReadInstrument> instruments;
  const ReadCell& cell(int order, int row, int channel) const {
    const ReadPattern& p = patterns[static_cast<size_t>(orders[static_cast<size_t>(order)])];
    return p.cells[static_cast<size_t>(row * channels + channel)];
  }
};

ReadModule read_xm(const std::vector<uint8_t>& file);
std::vector<uint8_t> read_binary_file(const std::string& path);
