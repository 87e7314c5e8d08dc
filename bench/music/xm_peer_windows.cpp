// Our player against libxmp and libopenmpt, window by window, as a listener comparing
// them would: each renders the module's first seconds (16-bit stereo, 44100 Hz, linear
// interpolation, full stereo width, no dither), the three are folded to mono and the
// peers are scaled to our overall level; then the counts of xm_window_measures: 10 ms
// windows more than 12 dB off both peers, 93 ms windows whose pitch is off both.
//
//   xm_peer_windows [--seconds S] [--list] [MODULE.xm ...]
//
// --list prints where each window that is off both peers starts, for tracing causes.
// Without modules it measures the two repro modules built in code and every module of
// the shared test folder, and prints the totals over the test modules.
#include <libopenmpt/libopenmpt.hpp>
#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "music/xm_block_ring.h"
#include "music/xm_file_io.h"
#include "music/xm_load.h"
#include "xm_repro_modules.h"
#include "xm_window_measures.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr int kBlock = 1024;

void add_mono(std::vector<float>& out, const int16_t* pcm, int frames) {
  for (int i = 0; i < frames; ++i) out.push_back((pcm[2 * i] + pcm[2 * i + 1]) / 65536.0f);
}

bool render_ours(const Bytes& bytes, int64_t frames, std::vector<float>& out) {
  xm_set_file_io(mem_stream_open, res_stream_close, res_stream_read, res_stream_seek, res_stream_tell);
  ResourceStream view{static_cast<int32_t>(bytes.size()), 0, bytes.data()};
  XmSong* song = xm_load(reinterpret_cast<intptr_t>(&view), nullptr);
  if (song == nullptr) return false;
  auto ring = std::make_unique<XmBlockRing>();
  xm_ring_start(ring.get(), song);
  while (static_cast<int64_t>(out.size()) < frames) {
    const int32_t block = ring->mix_index;
    xm_fill_block(ring.get());
    add_mono(out, &ring->pcm[2 * block * kXmBlockFrames], kXmBlockFrames);
  }
  xm_free(song);
  return true;
}

bool render_libxmp(const Bytes& bytes, int64_t frames, std::vector<float>& out) {
  xmp_context ctx = xmp_create_context();
  bool ok = xmp_load_module_from_memory(ctx, bytes.data(), static_cast<long>(bytes.size())) == 0;
  if (ok) {
    int16_t pcm[2 * kBlock];
    xmp_start_player(ctx, kXmOutputRate, 0);
    xmp_set_player(ctx, XMP_PLAYER_INTERP, XMP_INTERP_LINEAR);
    xmp_set_player(ctx, XMP_PLAYER_MIX, 100);
    while (static_cast<int64_t>(out.size()) < frames) {
      xmp_play_buffer(ctx, pcm, static_cast<int>(sizeof pcm), 0);
      add_mono(out, pcm, kBlock);
    }
    xmp_end_player(ctx);
    xmp_release_module(ctx);
  }
  xmp_free_context(ctx);
  return ok;
}

bool render_libopenmpt(const Bytes& bytes, int64_t frames, std::vector<float>& out) {
  try {
    openmpt::module mod(bytes.data(), bytes.size());
    mod.set_repeat_count(-1);
    mod.set_render_param(openmpt::module::RENDER_INTERPOLATIONFILTER_LENGTH, 2);  // linear
    mod.ctl_set_integer("dither", 0);
    int16_t pcm[2 * kBlock];
    while (static_cast<int64_t>(out.size()) < frames) {
      size_t n = mod.read_interleaved_stereo(kXmOutputRate, kBlock, pcm);
      if (n == 0) break;
      add_mono(out, pcm, static_cast<int>(n));
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void scale_to(std::vector<float>& s, double from_db, double to_db) {
  const auto gain = static_cast<float>(std::pow(10.0, (to_db - from_db) / 20.0));
  for (float& x : s) x *= gain;
}

// Measures one module and prints its line; false when a player cannot play it.
void list(const char* what, const std::vector<double>& starts) {
  if (starts.empty()) return;
  std::printf("  %s:", what);
  for (double t : starts) std::printf(" %.2f", t);
  std::printf("\n");
}

bool measure(const std::string& name, const Bytes& bytes, double seconds, bool listed, WindowCounts* sum) {
  const auto frames = static_cast<int64_t>(seconds * kXmOutputRate);
  std::vector<float> ours, xmp, mpt;
  if (!render_ours(bytes, frames, ours) || !render_libxmp(bytes, frames, xmp) ||
      !render_libopenmpt(bytes, frames, mpt)) {
    std::printf("%-40s not played by all three\n", name.c_str());
    return false;
  }
  for (auto* s : {&ours, &xmp, &mpt}) s->resize(static_cast<size_t>(frames), 0.0f);
  const double level = xm_level_db(ours), xmp_level = xm_level_db(xmp), mpt_level = xm_level_db(mpt);
  scale_to(xmp, xmp_level, level);
  scale_to(mpt, mpt_level, level);
  const WindowCounts n = xm_window_measures(ours, xmp, mpt);
  std::printf("%-40s %6.1f %+5.1f %+5.1f  %5d of %5d  %4d of %4d\n", name.c_str(), level, xmp_level - level,
              mpt_level - level, n.level_off, n.level_windows, n.pitch_off, n.pitch_windows);
  if (listed) {
    list("level off at (s)", n.level_off_at);
    list("pitch off at (s)", n.pitch_off_at);
  }
  if (sum) {
    sum->level_off += n.level_off, sum->level_windows += n.level_windows;
    sum->pitch_off += n.pitch_off, sum->pitch_windows += n.pitch_windows;
  }
  return true;
}

Bytes read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::vector<std::string> test_modules() {
  std::vector<std::string> paths;
  std::error_code error;
  for (const auto& e : std::filesystem::directory_iterator(KELVARON_XM_TESTDATA, error))
    if (e.path().extension() == ".xm") paths.push_back(e.path().string());
  std::sort(paths.begin(), paths.end());
  return paths;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 20;
  bool listed = false;
  std::vector<std::string> modules;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--seconds" && i + 1 < argc) seconds = std::atof(argv[++i]);
    else if (a == "--list") listed = true;
    else modules.push_back(a);
  }
  if (seconds <= 0) {
    std::fprintf(stderr, "usage: xm_peer_windows [--seconds S] [--list] [MODULE.xm ...]\n");
    return 2;
  }
  std::printf("%-40s %6s %5s %5s  %14s  %12s\n", "module (first seconds)", "dBFS", "xmp", "mpt",
              "10 ms off both", "93 ms pitch");
  const bool defaults = modules.empty();
  if (defaults) {
    for (const ReproModule& m : xm_repro_modules()) measure(m.name, m.bytes, seconds, listed, nullptr);
    modules = test_modules();
  }
  WindowCounts sum;
  int measured = 0;
  for (const std::string& path : modules) {
    const Bytes bytes = read_file(path);
    const std::string name = std::filesystem::path(path).filename().string();
    if (bytes.empty()) std::printf("%-40s cannot be read\n", name.c_str());
    else measured += measure(name, bytes, seconds, listed, &sum);
  }
  if (measured > 1)
    std::printf("%-40s %20d of %5d  %4d of %4d\n", ("all " + std::to_string(measured) + " modules").c_str(),
                sum.level_off, sum.level_windows, sum.pitch_off, sum.pitch_windows);
  return 0;
}
