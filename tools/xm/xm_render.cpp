// render: the song mixed offline, block by block exactly as the audio thread mixes it,
// into a WAV file. No device and no clock are involved, so the same module always gives
// the same file.
#include <algorithm>  // std::min
#include <cstdio>
#include <memory>

#include "music/xm_mixer.h"
#include "platform/wav_file.h"
#include "xm_commands.h"

int xm_render_command(XmSong* song, const std::string& out_path, double seconds) {
  const int64_t total = xm_duration_frames(song, seconds);
  WavWriter wav;
  if (!wav_open(&wav, out_path, WaveFormat{kXmOutputRate, 2, 16})) {
    std::fprintf(stderr, "kelvaron-xm: cannot create %s\n", out_path.c_str());
    return 1;
  }
  auto ring = std::make_unique<XmBlockRing>();
  xm_ring_start(ring.get(), song);
  for (int64_t done = 0; done < total; done += kXmBlockFrames) {
    const int32_t block = ring->mix_index;
    xm_fill_block(ring.get());
    const int64_t frames = std::min<int64_t>(kXmBlockFrames, total - done);
    wav_write(&wav, ring->pcm + 2 * block * kXmBlockFrames, static_cast<uint32_t>(frames * 4));
  }
  if (!wav_close(&wav)) {
    std::fprintf(stderr, "kelvaron-xm: writing %s failed\n", out_path.c_str());
    return 1;
  }
  std::printf("%s: %.3f s, %lld frames\n", out_path.c_str(),
              static_cast<double>(total) / kXmOutputRate, static_cast<long long>(total));
  return 0;
}
