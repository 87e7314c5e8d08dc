// kelvaron-soundtrack-check: plays a module in libopenmpt and libxmp and reports what
// the demo needs to know about it.
//   kelvaron-soundtrack-check <module.xm> [--wav <out.wav>]
// - both players load it without a message, and their row timelines match the one
//   our player follows (every tick floor(110250 / BPM) frames);
// - when the scene's cues fire: instrument 32 or 33 on channel 25, 34 on channel 26,
//   9 on channel 20;
// - peak, RMS and DC per order position, at our mixer's scale: libopenmpt's render
//   is rescaled so that one centred full-volume voice has the gain ours gives it
//   (63/255 per side). --wav writes that rescaled render as 16-bit PCM.
// Exits with 1 when a player complains, the timelines differ, a peak is above -1 dBFS
// or a section with the backbeat clap is outside -22..-12 dBFS RMS.
#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "levels.h"
#include "reference_players.h"

using namespace soundtrack_check;

namespace {

constexpr double kOurCentreGain = 63.0 / 255.0;  // volume 127 at panning 128
constexpr double kOurHardGain = 127.0 / 255.0;   // volume 127 at panning 255
constexpr double kCalibrationAmplitude = 0.95;

int g_failures = 0;
void check(bool ok, const std::string& what) {
  if (!ok) ++g_failures, std::printf("FAIL: %s\n", what.c_str());
}

std::vector<uint8_t> read_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int header_u16(const std::vector<uint8_t>& f, size_t at) {
  return f.size() > at + 1 ? f[at] | (f[at + 1] << 8) : 0;
}

// Our player's tick: trunc(44100 × (1000 / (bpm × 2 / 5)) / 1000), the divisor in
// single precision.
int64_t frames_per_tick(int bpm) {
  const float t = static_cast<float>(bpm) * 2.0f / 5.0f;
  return static_cast<int64_t>(44100.0 * (1000.0 / static_cast<double>(t)) / 1000.0);
}

void compare_timeline(const char* player, const PlayerRun& run, int64_t row_frames, int64_t tolerance) {
  int64_t worst = 0;
  for (size_t i = 0; i < run.timeline.size(); ++i)
    worst =
        std::max<int64_t>(worst, std::llabs(run.timeline[i].frame - static_cast<int64_t>(i) * row_frames));
  std::printf("%-10s %zu rows in one pass, %.3f s; largest row-start difference %lld frames\n", player,
              run.timeline.size(), static_cast<double>(run.timeline.size() * row_frames) / kRate,
              static_cast<long long>(worst));
  check(worst <= tolerance, std::string(player) + " row timeline differs from ours");
}

struct Cue {
  int channel, instrument;
  const char* event;
};
const Cue kCues[] = {
    {25, 32, "light shafts on"}, {25, 33, "orbits open"}, {26, 34, "sun glow"}, {20, 9, "light-shaft pulse"}};

// Prints when each cue fires, from the pattern data and the nominal timeline; returns
// per order position whether the pulse cue plays in it.
std::vector<bool> report_cues(const std::vector<uint8_t>& file, const std::vector<RowStart>& timeline) {
  openmpt_module* mod = openmpt_module_create_from_memory2(file.data(), file.size(), nullptr, nullptr,
                                                           nullptr, nullptr, nullptr, nullptr, nullptr);
  std::vector<bool> pulsing(static_cast<size_t>(openmpt_module_get_num_orders(mod)), false);
  std::vector<std::vector<double>> times(std::size(kCues));
  for (const RowStart& r : timeline) {
    const int pattern = openmpt_module_get_order_pattern(mod, r.order);
    for (size_t c = 0; c < std::size(kCues); ++c)
      if (openmpt_module_get_pattern_row_channel_command(mod, pattern, r.row, kCues[c].channel,
                                                         OPENMPT_MODULE_COMMAND_INSTRUMENT) ==
          kCues[c].instrument) {
        times[c].push_back(static_cast<double>(r.frame) / kRate);
        if (c == 3) pulsing[static_cast<size_t>(r.order)] = true;
      }
  }
  openmpt_module_destroy(mod);
  for (size_t c = 0; c < std::size(kCues); ++c) {
    std::printf("cue %-18s (channel %d, instrument %2d): %zu per pass", kCues[c].event, kCues[c].channel,
                kCues[c].instrument, times[c].size());
    if (!times[c].empty())
      std::printf(", first at %.2f s, last at %.2f s", times[c].front(), times[c].back());
    std::printf("\n");
  }
  return pulsing;
}

void write_wav(const char* path, const std::vector<float>& stereo) {
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t bytes = static_cast<uint32_t>(stereo.size() * 2);
  out.write("RIFF", 4), u32(36 + bytes), out.write("WAVEfmt ", 8), u32(16), u16(1), u16(2), u32(kRate),
      u32(kRate * 4), u16(4), u16(16), out.write("data", 4), u32(bytes);
  for (float v : stereo)
    u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(v * 32768.0, -32768.0, 32767.0)))));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--wav")) {
    std::fprintf(stderr, "usage: kelvaron-soundtrack-check <module.xm> [--wav <out.wav>]\n");
    return 2;
  }
  const std::vector<uint8_t> file = read_file(argv[1]);
  const int64_t row_frames = header_u16(file, 76) * frames_per_tick(header_u16(file, 78));

  const Calibration cal = calibrate_libopenmpt(kCalibrationAmplitude);
  const double scale = kCalibrationAmplitude * kOurCentreGain / cal.centre_peak;
  std::printf(
      "scale: libopenmpt x %.4f matches our centred voice; hard-panned voices then differ by %+.2f dB\n",
      scale, to_db(cal.hard_peak * scale / (kCalibrationAmplitude * kOurHardGain)));

  const int chunk = 8;
  PlayerRun mpt = run_libopenmpt(file, chunk);
  const PlayerRun xmp = run_libxmp(file);
  for (const PlayerRun* run : {static_cast<const PlayerRun*>(&mpt), &xmp})
    for (const std::string& m : run->messages)
      check(false, std::string(run == &mpt ? "libopenmpt: " : "libxmp: ") + m);
  check(mpt.loaded && xmp.loaded, "a reference player could not load the module");
  compare_timeline("libopenmpt", mpt, row_frames, chunk);
  compare_timeline("libxmp", xmp, row_frames, 0);
  check(mpt.timeline.size() == xmp.timeline.size(), "the players disagree on the pass length");

  for (float& v : mpt.stereo) v = static_cast<float>(v * scale);
  const std::vector<bool> pulsing = report_cues(file, xmp.timeline);
  std::printf("order  start  peak dBFS  RMS dBFS  backbeat\n");
  for (size_t i = 0; i < mpt.timeline.size(); ++i) {
    const RowStart& r = mpt.timeline[i];
    if (r.row != 0) continue;
    size_t end = i + 1;
    while (end < mpt.timeline.size() && mpt.timeline[end].order == r.order) ++end;
    const size_t last =
        end < mpt.timeline.size() ? static_cast<size_t>(mpt.timeline[end].frame) : mpt.stereo.size() / 2;
    const Levels l = measure(mpt.stereo, static_cast<size_t>(r.frame), last);
    const bool beat = static_cast<size_t>(r.order) < pulsing.size() && pulsing[static_cast<size_t>(r.order)];
    std::printf("%5d %6.2f %10.2f %9.2f  %s\n", r.order, static_cast<double>(r.frame) / kRate, l.peak_db,
                l.rms_db, beat ? "yes" : "");
    check(l.peak_db <= -1.0, "order " + std::to_string(r.order) + " peaks above -1 dBFS");
    if (beat)
      check(l.rms_db >= -22 && l.rms_db <= -12,
            "order " + std::to_string(r.order) + " RMS outside -22..-12 dBFS");
  }
  const Levels all = measure(mpt.stereo, 0, mpt.stereo.size() / 2);
  std::printf("whole pass: peak %.2f dBFS, RMS %.2f dBFS, DC %.5f / %.5f, side/mid %.2f\n", all.peak_db,
              all.rms_db, all.dc[0], all.dc[1], all.side_ratio);
  check(std::fabs(all.dc[0]) < 0.001 && std::fabs(all.dc[1]) < 0.001, "DC offset");
  if (argc == 4) write_wav(argv[3], mpt.stereo);
  std::printf(g_failures ? "%d check(s) failed\n" : "all checks passed\n", g_failures);
  return g_failures ? 1 : 0;
}
