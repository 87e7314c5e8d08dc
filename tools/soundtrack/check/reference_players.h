// What two independent XM players (libopenmpt and libxmp) make of a module: load
// messages, row timelines and libopenmpt's stereo render.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundtrack_check {

constexpr int kRate = 44100;

struct RowStart {
  int order = 0;
  int row = 0;
  int64_t frame = 0;  // first output frame of the row
};

struct PlayerRun {
  bool loaded = false;
  std::vector<std::string> messages;  // warnings and errors raised while loading
  std::vector<RowStart> timeline;     // one pass, up to the loop
  std::vector<float> stereo;          // interleaved left/right, libopenmpt only
};

// Renders one pass with linear interpolation and full stereo separation. `chunk`
// frames are rendered between position queries, so timeline frames are exact to
// within one chunk.
PlayerRun run_libopenmpt(const std::vector<uint8_t>& file, int chunk);

// Timeline only: libxmp reports each tick as it plays it, so its rows are exact.
PlayerRun run_libxmp(const std::vector<uint8_t>& file);

// Peak of the left output of one centred full-volume voice playing a sine of peak
// `amplitude` (fraction of full scale), and of one hard-panned voice, in libopenmpt.
struct Calibration {
  double centre_peak = 0;
  double hard_peak = 0;
};
Calibration calibrate_libopenmpt(double amplitude);

}  // namespace soundtrack_check
