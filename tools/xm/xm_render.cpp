// render: each song mixed offline, block by block exactly as the audio thread mixes it,
// into a file, and/or into one file per channel (stems). No device and no clock are
// involved, so the same module always gives the same file.
//
// The mix always runs from the song's start: a later start only leaves out what comes
// before it, so a render from any time is, sample for sample, the tail of the whole one.
#include <algorithm>  // std::min, std::max
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "music/xm_block_ring.h"
#include "music/xm_load.h"
#include "platform/console.h"
#include "platform/files.h"
#include "xm_audio_file.h"
#include "xm_commands.h"

namespace fs = std::filesystem;

namespace {

// RMS of each channel over windows of 100 ms: a fingerprint of a render that survives
// rounding differences of a sample or two, for comparing renders across builds.
class Levels {
 public:
  explicit Levels(const std::string& path) {
    if (!path.empty()) file_ = file_open(path_from_utf8(path), "w");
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

void report(const std::string& what) { std::fprintf(stderr, "kelvaron-xm: %s\n", what.c_str()); }

// The frames of the block from song time `at` that lie in [start, end).
struct Slice {
  int64_t first;
  int64_t count;
};
Slice slice_of(int64_t at, int64_t start, int64_t end) {
  const int64_t from = std::max(at, start);
  const int64_t to = std::min(at + kXmBlockFrames, end);
  return {from - at, std::max<int64_t>(0, to - from)};
}

// 0 when finished, 1 when it failed (said on stderr), 128 + n after stop signal n.
int stopped(int signal, XmAudioFile& file, const std::string& path) {
  file.discard();
  std::fprintf(stderr, "kelvaron-xm: stopped by %s; %s was not written\n", stop_signal_name(signal), path.c_str());
  return stop_signal_status(signal);
}

int render_mix(XmSong* song, const std::string& path, XmFileKind kind, int64_t start, int64_t end,
               const XmHearing& hearing, const std::string& levels_path) {
  XmAudioFile file;
  if (!file.open(path, kind)) {
    report(file.error());
    return 1;
  }
  Levels levels(levels_path);
  if (levels.failed(levels_path)) {
    report("cannot create " + levels_path);
    return 1;
  }
  auto ring = std::make_unique<XmBlockRing>();
  xm_ring_start(ring.get(), song);
  ring->player.muted_channels = hearing.muted;
  ring->player.stereo_percent = hearing.stereo;
  bool written = true;
  for (int64_t at = 0; at < end && written; at += kXmBlockFrames) {
    if (const int signal = stop_signal(); signal != 0) return stopped(signal, file, path);
    const int32_t block = ring->mix_index;
    xm_fill_block(ring.get());
    const Slice s = slice_of(at, start, end);
    if (s.count == 0) continue;
    const int16_t* pcm = ring->pcm + 2 * (block * kXmBlockFrames + s.first);
    written = file.write(pcm, s.count);
    levels.add(pcm, s.count);
  }
  if (!file.finish()) {
    report(file.error());
    return 1;
  }
  if (!levels.close()) {
    report("writing " + levels_path + " failed");
    return 1;
  }
  const int64_t total = end - start;
  // The standard output carries the sound: the summary goes to stderr then.
  std::fprintf(path == "-" ? stderr : stdout, "%s: %.3f s, %lld frames\n", path.c_str(),
               static_cast<double>(total) / kXmOutputRate, static_cast<long long>(total));
  return 0;
}

// Each channel mixed apart, into its own stretch of the stems' buffer.
struct Stems {
  int32_t channels;
  uint32_t muted;
  std::vector<float> mix;  // channel c's block at 2 * kXmBlockFrames * c
  float* of(int32_t c) { return mix.data() + static_cast<size_t>(2 * kXmBlockFrames * c); }
};

void mix_stems(void* context, XmPlayer* player, int32_t offset, int32_t count) {
  auto& stems = *static_cast<Stems*>(context);
  for (int32_t c = 0; c < stems.channels; ++c) {
    if (!(stems.muted >> c & 1)) xm_mix_channel(player, c, stems.of(c) + 2 * offset, count);
  }
}

std::string stem_path(const std::string& dir, const std::string& song_name, int32_t channel) {
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "-ch%02d.wav", channel + 1);
  return utf8_of_path(path_from_utf8(dir) / path_from_utf8(song_name + suffix));
}

// One float WAV per channel that is not muted; those that stayed silent throughout are
// removed at the end. A stem holds its channel's voices whole: the voice a note-off
// leaves fading, or ramping out when a new note takes the channel, is the channel's own.
int render_stems(XmSong* song, const std::string& dir, const std::string& song_name, int64_t start,
                 int64_t end, const XmHearing& hearing) {
  std::error_code made;
  make_directories(path_from_utf8(dir), made);
  if (made) {
    report("cannot create the folder " + dir + ": " + made.message());
    return 1;
  }
  const int32_t channels = std::min<int32_t>(song->channels, kXmMaxChannels);
  Stems stems{channels, hearing.muted, std::vector<float>(static_cast<size_t>(2 * kXmBlockFrames * channels))};
  std::vector<std::unique_ptr<XmAudioFile>> files(static_cast<size_t>(channels));
  std::vector<bool> sounds(static_cast<size_t>(channels), false);
  for (int32_t c = 0; c < channels; ++c) {
    if (hearing.muted >> c & 1) continue;
    auto& f = files[static_cast<size_t>(c)];
    f = std::make_unique<XmAudioFile>();
    if (!f->open(stem_path(dir, song_name, c), XmFileKind::kFloatWav)) {
      report(f->error());
      return 1;  // the files opened so far are discarded with them
    }
  }
  auto player = std::make_unique<XmPlayer>();
  xm_player_start(player.get(), song);
  std::vector<float> scaled(2 * kXmBlockFrames);
  for (int64_t at = 0; at < end; at += kXmBlockFrames) {
    if (const int signal = stop_signal(); signal != 0) {
      std::fprintf(stderr, "kelvaron-xm: stopped by %s; the stems of %s were not written\n",
                   stop_signal_name(signal), song_name.c_str());
      return stop_signal_status(signal);
    }
    std::fill(stems.mix.begin(), stems.mix.end(), 0.0f);
    xm_run_frames(player.get(), kXmBlockFrames, mix_stems, &stems);
    const Slice s = slice_of(at, start, end);
    for (int32_t c = 0; c < channels && s.count > 0; ++c) {
      if (files[static_cast<size_t>(c)] == nullptr) continue;
      float* mix = stems.of(c);
      xm_apply_stereo(mix, kXmBlockFrames, hearing.stereo);
      // The mix is in 16-bit steps; a float WAV's full scale is 1.0.
      for (int64_t i = 0; i < 2 * s.count; ++i) {
        scaled[static_cast<size_t>(i)] = mix[2 * s.first + i] * (1.0f / 32768.0f);
        if (scaled[static_cast<size_t>(i)] != 0.0f) sounds[static_cast<size_t>(c)] = true;
      }
      if (!files[static_cast<size_t>(c)]->write(scaled.data(), s.count)) break;
    }
  }
  int status = 0;
  int kept = 0;
  for (int32_t c = 0; c < channels; ++c) {
    auto& f = files[static_cast<size_t>(c)];
    if (f == nullptr) continue;
    if (!sounds[static_cast<size_t>(c)]) {
      f->discard();
    } else if (f->finish()) {
      ++kept;
    } else {
      report(f->error());
      status = 1;
    }
  }
  if (status == 0) std::printf("%s: %d stems in %s\n", song_name.c_str(), kept, dir.c_str());
  return status;
}

// Where the whole mix of `input` goes; empty for none (stems alone).
std::string mix_path(const std::string& input, const XmRenderOutput& output) {
  if (output.folder) {
    const std::string name = utf8_of_path(path_from_utf8(input).filename()) + ".wav";
    return utf8_of_path(path_from_utf8(output.path) / path_from_utf8(name));
  }
  if (!output.path.empty()) return output.path;
  return output.stems.empty() ? input + ".wav" : "";
}

int render_song(XmSong* song, const std::string& input, const XmRenderOutput& output, const XmSpan& span,
                const XmHearing& hearing) {
  const int64_t end = xm_end_frame(song, span);
  if (span.start >= end) {
    report(input + ": --start lies at or past the song's end at " +
           std::to_string(static_cast<double>(end) / kXmOutputRate) + " s");
    return 1;
  }
  const std::string path = mix_path(input, output);
  if (!path.empty()) {
    std::error_code ignored;
    const bool device = path != "-" && xm_is_device(path);  // /dev/null, a pipe: WAV, written through
    if (path != "-" && !device && !output.force && fs::exists(path_from_utf8(path), ignored)) {
      report(path + " exists; --force replaces it");
      return 1;
    }
    XmFileKind kind = XmFileKind::kWav;
    if (path != "-" && !device) xm_file_kind(path, &kind);
    if (const int status = render_mix(song, path, kind, span.start, end, hearing, output.levels); status != 0)
      return status;
  }
  if (output.stems.empty()) return 0;
  return render_stems(song, output.stems, utf8_of_path(path_from_utf8(input).stem()), span.start, end, hearing);
}

}  // namespace

int xm_render_command(const std::vector<std::string>& files, const XmRenderOutput& output, const XmSpan& span,
                      const XmHearing& hearing) {
  // A stop signal ends the render at once: the file being written is removed, and those
  // finished before stay.
  install_stop_signals();
  int status = 0;
  for (const std::string& input : files) {
    if (const int signal = stop_signal(); signal != 0) return stop_signal_status(signal);
    XmSong* song = xm_load_or_report(input);
    if (song == nullptr) {
      status = 1;
      continue;
    }
    const int done = render_song(song, input, output, span, hearing);
    xm_free(song);
    if (done > 1) return done;
    if (done != 0) status = 1;
  }
  return status;
}
