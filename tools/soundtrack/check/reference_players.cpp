/*
 * Renders a module once through in libopenmpt and in libxmp, recording for each row its order, row
 * and starting frame, plus libopenmpt's audio as interleaved float stereo. Load and log messages
 * from either library land in the run's messages. calibrate_libopenmpt builds a test module with
 * write_xm and plays it through run_libopenmpt to find the peaks of a centred and a hard-panned
 * voice.
 */
#include "reference_players.h"

#include <libopenmpt/libopenmpt.h>
#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>

#include "xm_writer.h"

namespace soundtrack_check {
namespace {

// Log callback for libopenmpt; `user` is the PlayerRun being filled.
void collect_message(const char* message, void* user) {
  static_cast<PlayerRun*>(user)->messages.emplace_back(message);
}

openmpt_module* open_mpt(const std::vector<uint8_t>& file, PlayerRun& run) {
  int error = 0;
  const char* error_message = nullptr;
  openmpt_module* mod = openmpt_module_create_from_memory2(file.data(), file.size(), collect_message, &run,
                                                           nullptr, nullptr, &error, &error_message, nullptr);
  if (error_message) {
    run.messages.emplace_back(error_message);
    openmpt_free_string(error_message);
  }
  if (!mod) return nullptr;
  // Fixed render settings, so the level figures do not rest on libopenmpt's defaults. A repeat
  // count of 0 plays the song once.
  openmpt_module_set_render_param(mod, OPENMPT_MODULE_RENDER_INTERPOLATIONFILTER_LENGTH, 2);
  openmpt_module_set_render_param(mod, OPENMPT_MODULE_RENDER_STEREOSEPARATION_PERCENT, 100);
  openmpt_module_set_render_param(mod, OPENMPT_MODULE_RENDER_MASTERGAIN_MILLIBEL, 0);
  openmpt_module_set_repeat_count(mod, 0);
  return mod;
}

}  // namespace

PlayerRun run_libopenmpt(const std::vector<uint8_t>& file, int chunk) {
  PlayerRun run;
  openmpt_module* mod = open_mpt(file, run);
  if (!mod) return run;
  run.loaded = true;
  std::vector<float> buffer(static_cast<size_t>(chunk) * 2);
  int64_t frames = 0;
  int order = -1, row = -1;
  std::set<std::pair<int, int>> seen;
  for (;;) {
    const size_t got =
        openmpt_module_read_interleaved_float_stereo(mod, kRate, static_cast<size_t>(chunk), buffer.data());
    if (got == 0) break;
    // The position is read after the chunk is rendered, while `frames` still counts the chunk's
    // start, so a row start is placed up to `chunk` frames early.
    const int o = openmpt_module_get_current_order(mod), r = openmpt_module_get_current_row(mod);
    if (o != order || r != row) {
      // libopenmpt ends a pass only after it has started the loop's first row again.
      if (seen.count({o, r})) break;
      seen.insert({o, r});
      run.timeline.push_back({o, r, frames});
    }
    order = o, row = r;
    // `got` counts frames of two floats each.
    run.stereo.insert(run.stereo.end(), buffer.begin(), buffer.begin() + static_cast<long>(got * 2));
    frames += static_cast<int64_t>(got);
  }
  openmpt_module_destroy(mod);
  return run;
}

PlayerRun run_libxmp(const std::vector<uint8_t>& file) {
  PlayerRun run;
  xmp_context ctx = xmp_create_context();
  const int loaded = xmp_load_module_from_memory(ctx, file.data(), static_cast<long>(file.size()));
  if (loaded != 0) {
    run.messages.push_back("libxmp load error " + std::to_string(loaded));
    xmp_free_context(ctx);
    return run;
  }
  run.loaded = true;
  xmp_start_player(ctx, kRate, 0);
  xmp_set_player(ctx, XMP_PLAYER_INTERP, XMP_INTERP_LINEAR);
  int64_t frames = 0;
  xmp_frame_info info;
  while (xmp_play_frame(ctx) == 0) {
    xmp_get_frame_info(ctx, &info);
    // Stops once libxmp has looped back. Tick 0 of each row marks its start, at the frame count
    // before this tick's buffer is added.
    if (info.loop_count > 0) break;
    if (info.frame == 0) run.timeline.push_back({info.pos, info.row, frames});
    frames += info.buffer_size / 4;  // 16-bit stereo
  }
  xmp_end_player(ctx);
  xmp_release_module(ctx);
  xmp_free_context(ctx);
  return run;
}

// A one-pattern module: a looping 440 Hz sine on channel 0, first centred, then
// (from row 32) panned hard to one side.
Calibration calibrate_libopenmpt(double amplitude) {
  soundtrack::XmModuleData m;
  m.channels = 2;
  m.orders = {0};
  soundtrack::XmPatternData p;
  p.cells.resize(64 * 2);
  p.cells[0] = {58, 1, 0x50, 0x08, 0x80};
  // Row 32 of channel 0: the cells are laid out two per row here.
  p.cells[32 * 2] = {0, 0, 0, 0x08, 0xFF};
  m.patterns.push_back(p);
  soundtrack::XmInstrumentData ins;
  ins.has_sample = true;
  for (int i = 0; i < 100; ++i)
    ins.sample.frames.push_back(
        static_cast<int16_t>(std::lround(amplitude * 32767 * std::sin(2 * 3.14159265358979 * i / 100))));
  // A 100-frame single cycle that loops over its whole length.
  ins.sample.loop_length = 100;
  m.instruments.push_back(ins);
  std::vector<uint8_t> file;
  soundtrack::write_xm(m, file);

  const PlayerRun run = run_libopenmpt(file, 256);
  Calibration c;
  const size_t row_frames = 6 * 882;
  // Skip the volume ramps at the start and around the pan change.
  for (size_t f = 2000; f + 2000 < run.stereo.size() / 2; ++f) {
    const double left = std::fabs(run.stereo[2 * f]), right = std::fabs(run.stereo[2 * f + 1]);
    // Peaks are read only before row 31 (centred) and between rows 33 and 63 (hard-panned),
    // keeping a row clear of the pan change at row 32.
    if (f < 31 * row_frames) c.centre_peak = std::max(c.centre_peak, left);
    if (f > 33 * row_frames && f < 63 * row_frames) c.hard_peak = std::max({c.hard_peak, left, right});
  }
  return c;
}

}  // namespace soundtrack_check
