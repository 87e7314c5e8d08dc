// render: the song mixed offline, block by block exactly as the audio thread mixes it,
// into a WAV file. No device and no clock are involved, so the same module always gives
// the same file.
#include <algorithm>  // std::min
#include <cmath>
#include <cstdio>
#include <memory>

#include "music/xm_block_ring.h"
#include "platform/console.h"
#include "platform/wav_file.h"
#include "xm_commands.h"

namespace {

// RMS of each channel over windows of 100 ms: a fingerprint of a render that survives
// rounding differences of a sample or two, for comparing renders across builds.
class Levels {
 public:
  explicit Levels(const std::string& path) {
    if (!path.empty()) file_ = std::fopen(path.c_str(), "w");
  }
  bool failed(const std::string& path) const { return !path.empty() && file_ == nullptr; }
  void add(const int16_t* frames, int64_t count) {
    if (file_ == nullptr) return;
    for (int64_t i = 0; i < count; ++i) {
      sum_[0] += static_cast<double>(frames[2 * i]) * frames[2 * i];
      sum_[1] += static_cast<double>(frames[2 * i + 1]) * frames[2 * i + 1];
      if (++in_window_ == kXmLevelWindow) flush();
    }
  }
  // Writes the last window and closes the file; false when any write failed.
  bool close() {
    if (file_ == nullptr) return true;
    if (in_window_ > 0) flush();
    const bool ok = !std::ferror(file_) && std::fclose(file_) == 0;
    file_ = nullptr;
    return ok;
  }
  ~Levels() { close(); }

 private:
  void flush() {
    std::fprintf(file_, "%.1f %.1f\n", std::sqrt(sum_[0] / in_window_), std::sqrt(sum_[1] / in_window_));
    sum_[0] = sum_[1] = 0;
    in_window_ = 0;
  }
  std::FILE* file_ = nullptr;
  double sum_[2] = {0, 0};
  int64_t in_window_ = 0;
};

}  // namespace

int xm_render_command(XmSong* song, const std::string& out_path, double seconds,
                      const std::string& levels_path) {
  const int64_t total = xm_duration_frames(song, seconds);
  WavWriter wav;
  if (!wav_open(&wav, out_path, WaveFormat{kXmOutputRate, 2, 16})) {
    std::fprintf(stderr, "kelvaron-xm: cannot create %s\n", out_path.c_str());
    return 1;
  }
  Levels levels(levels_path);
  if (levels.failed(levels_path)) {
    std::fprintf(stderr, "kelvaron-xm: cannot create %s\n", levels_path.c_str());
    wav_close(&wav);
    return 1;
  }
  auto ring = std::make_unique<XmBlockRing>();
  xm_ring_start(ring.get(), song);
  // A stop signal ends the render early but cleanly: the file is closed with its header
  // matching the sound written so far.
  install_stop_signals();
  bool written = true;
  int64_t done = 0;
  for (; done < total && written && stop_signal() == 0; done += kXmBlockFrames) {
    const int32_t block = ring->mix_index;
    xm_fill_block(ring.get());
    const int64_t frames = std::min<int64_t>(kXmBlockFrames, total - done);
    const int16_t* pcm = ring->pcm + 2 * block * kXmBlockFrames;
    written = wav_write(&wav, pcm, static_cast<uint32_t>(frames * 4));
    levels.add(pcm, frames);
  }
  // Closing writes the last of the sound; the file then matches its header either way.
  if (!wav_close(&wav)) {
    std::fprintf(stderr, "kelvaron-xm: writing %s failed: %s\n", out_path.c_str(), wav_error_text(&wav));
    return 1;
  }
  if (!levels.close()) {
    std::fprintf(stderr, "kelvaron-xm: writing %s failed\n", levels_path.c_str());
    return 1;
  }
  if (const int signal = stop_signal(); signal != 0) {
    std::fprintf(stderr, "kelvaron-xm: stopped by %s; %s holds the first %.3f s\n", stop_signal_name(signal),
                 out_path.c_str(), static_cast<double>(std::min(done, total)) / kXmOutputRate);
    return stop_signal_status(signal);
  }
  std::printf("%s: %.3f s, %lld frames\n", out_path.c_str(), static_cast<double>(total) / kXmOutputRate,
              static_cast<long long>(total));
  return 0;
}
