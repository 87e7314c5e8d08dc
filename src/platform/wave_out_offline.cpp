// The offline sink: time is the demo clock (platform/clock.h), so under the virtual clock
// of a capture it "plays" exactly as fast as the capture advances. Whatever it plays is
// appended to a WAV file, copied out of the looping buffer when the position is asked
// for: the audio thread asks before it refills, so the bytes are still the ones played.
// The clock should not jump by more than the buffer's length between two questions, as
// a real device would then also play stale data.
#include <algorithm>  // std::min
#include <mutex>

#include "platform/clock.h"
#include "platform/wav_file.h"
#include "platform/wave_out.h"
#include "platform/wave_out_offline.h"

namespace {

std::mutex g_file_mutex;
std::filesystem::path g_file;

struct OfflineDevice {
  WavWriter wav;
  const unsigned char* ring = nullptr;
  uint32_t ring_bytes = 0;
  uint32_t last_ms = 0;     // clock reading at the last question
  uint64_t elapsed_ms = 0;  // since start, summed so that the 32-bit clock may wrap
  uint64_t written = 0;     // bytes played and written so far
};

uint64_t played_bytes(const OfflineDevice& d) {
  const WaveFormat& f = d.wav.format;
  return d.elapsed_ms * static_cast<uint64_t>(f.rate) / 1000 *
         static_cast<uint64_t>(wave_block_align(f));
}

// Appends the ring's bytes from the written count up to `played`, wrapping as the ring.
void write_played(OfflineDevice& d, uint64_t played) {
  while (d.written < played) {
    uint32_t offset = static_cast<uint32_t>(d.written % d.ring_bytes);
    uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(played - d.written, d.ring_bytes - offset));
    wav_write(&d.wav, d.ring + offset, n);
    d.written += n;
  }
}

void* offline_open(const WaveFormat& format) {
  std::filesystem::path file;
  {
    std::lock_guard<std::mutex> lock(g_file_mutex);
    file = g_file;
  }
  auto* d = new OfflineDevice{};
  if (file.empty() || !wav_open(&d->wav, file, format)) {
    delete d;
    return nullptr;
  }
  return d;
}

void offline_start(void* device, const void* ring, uint32_t bytes) {
  auto* d = static_cast<OfflineDevice*>(device);
  d->ring = static_cast<const unsigned char*>(ring);
  d->ring_bytes = bytes;
  d->last_ms = time_get_time();
  d->elapsed_ms = 0;
  d->written = 0;
}

uint64_t offline_position(void* device) {
  auto* d = static_cast<OfflineDevice*>(device);
  if (d->ring == nullptr || d->ring_bytes == 0) return 0;
  uint32_t now = time_get_time();
  d->elapsed_ms += static_cast<uint32_t>(now - d->last_ms);
  d->last_ms = now;
  uint64_t played = played_bytes(*d);
  write_played(*d, played);
  return played;
}

void offline_reset(void* device) {
  auto* d = static_cast<OfflineDevice*>(device);
  d->ring = nullptr;
  d->ring_bytes = 0;
}

void offline_close(void* device) {
  auto* d = static_cast<OfflineDevice*>(device);
  offline_reset(d);
  wav_close(&d->wav);
  delete d;
}

const WaveOutBackend kOffline{"offline", offline_open, offline_start, offline_position,
                              offline_reset, offline_close};

}  // namespace

void wave_out_offline_set_file(const std::filesystem::path& wav_file) {
  std::lock_guard<std::mutex> lock(g_file_mutex);
  g_file = wav_file;
}

const WaveOutBackend* wave_out_offline_backend() { return &kOffline; }
