// The offline sink: time is the demo clock (platform/clock.h), so under the virtual clock
// of a capture it "plays" exactly as fast as the capture advances. Whatever it plays is
// appended to a WAV file, copied out of the looping buffer when the position is asked
// for: the audio thread asks before it refills, so the bytes are still the ones played.
// The clock should not jump by more than the buffer's length between two questions, as
// a real device would then also play stale data. What it plays before the skip time
// given with its choice is left out of the file. While paused, the clock's time does
// not count as played; the audio thread's questions and a pause from the music's
// thread are kept apart by the device's mutex.
#include <algorithm>  // std::min
#include <atomic>
#include <mutex>
#include <string>

#include "platform/clock.h"
#include "platform/wav_file.h"
#include "platform/wave_out.h"

namespace {

// Set with the choice of this sink, read when it opens.
struct OfflineConfig {
  std::filesystem::path file;
  uint32_t skip_ms = 0;
};
std::mutex g_config_mutex;
OfflineConfig g_config;

// The first failure since the sink was chosen: set once (under the mutex), then the flag.
std::atomic<bool> g_failed{false};
std::string g_failure;

struct OfflineDevice {
  std::filesystem::path file;
  std::mutex mutex;
  WavWriter wav;
  const unsigned char* ring = nullptr;
  uint32_t ring_bytes = 0;
  uint32_t last_ms = 0;     // clock reading at the last question
  uint64_t elapsed_ms = 0;  // since start, summed so that the 32-bit clock may wrap
  uint64_t written = 0;     // bytes played so far (written, or skipped)
  uint32_t skip_ms = 0;
  bool paused = false;
  bool discard = false;  // no file: what it plays goes nowhere (a timedemo)
};

void note_failure(const std::filesystem::path& file, const char* reason) {
  std::lock_guard<std::mutex> lock(g_config_mutex);
  if (g_failed.load(std::memory_order_relaxed)) return;
  g_failure = "writing " + file.string() + " failed: " + reason;
  g_failed.store(true, std::memory_order_release);
}

uint64_t bytes_at(const WaveFormat& f, uint64_t ms) {
  return ms * static_cast<uint64_t>(f.rate) / 1000 * static_cast<uint64_t>(wave_block_align(f));
}

// Appends the ring's bytes from the written count up to `played`, wrapping as the ring;
// those played before the skip time are passed over.
void write_played(OfflineDevice& d, uint64_t played) {
  if (d.discard) {
    d.written = played;
    return;
  }
  const uint64_t skip = bytes_at(d.wav.format, d.skip_ms);
  if (d.written < skip) d.written = std::min(skip, played);
  while (d.written < played) {
    uint32_t offset = static_cast<uint32_t>(d.written % d.ring_bytes);
    uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(played - d.written, d.ring_bytes - offset));
    if (!wav_write(&d.wav, d.ring + offset, n)) {
      note_failure(d.file, wav_error_text(&d.wav));
      d.written = played;  // nothing more is written; the position still runs on
      return;
    }
    d.written += n;
  }
}

void* offline_open(const WaveFormat& format) {
  OfflineConfig config;
  {
    std::lock_guard<std::mutex> lock(g_config_mutex);
    config = g_config;
  }
  auto* d = new OfflineDevice{};
  d->skip_ms = config.skip_ms;
  d->file = config.file;
  if (config.file.empty()) {
    d->discard = true;
    d->wav.format = format;
    return d;
  }
  if (!wav_open(&d->wav, config.file, format)) {
    note_failure(config.file, wav_error_text(&d->wav));
    delete d;
    return nullptr;
  }
  // The header may already have failed; the sink then plays on without writing.
  if (d->wav.error != 0) note_failure(config.file, wav_error_text(&d->wav));
  return d;
}

void offline_start(void* device, const void* ring, uint32_t bytes) {
  auto* d = static_cast<OfflineDevice*>(device);
  std::lock_guard<std::mutex> lock(d->mutex);
  d->ring = static_cast<const unsigned char*>(ring);
  d->ring_bytes = bytes;
  d->last_ms = time_get_time();
  d->elapsed_ms = 0;
  d->written = 0;
  d->paused = false;
}

// Brings the played count up to the clock's time (none of it while paused) and writes
// what was played. The caller holds the mutex.
uint64_t advance(OfflineDevice& d) {
  if (d.ring == nullptr || d.ring_bytes == 0) return 0;
  uint32_t now = time_get_time();
  if (!d.paused) d.elapsed_ms += static_cast<uint32_t>(now - d.last_ms);
  d.last_ms = now;
  uint64_t played = bytes_at(d.wav.format, d.elapsed_ms);
  write_played(d, played);
  return played;
}

uint64_t offline_position(void* device) {
  auto* d = static_cast<OfflineDevice*>(device);
  std::lock_guard<std::mutex> lock(d->mutex);
  return advance(*d);
}

// What played up to the pause counts; from then on the clock runs without it.
void offline_pause(void* device, bool paused) {
  auto* d = static_cast<OfflineDevice*>(device);
  std::lock_guard<std::mutex> lock(d->mutex);
  advance(*d);
  d->paused = paused;
}

void offline_reset(void* device) {
  auto* d = static_cast<OfflineDevice*>(device);
  std::lock_guard<std::mutex> lock(d->mutex);
  d->ring = nullptr;
  d->ring_bytes = 0;
  d->paused = false;
}

void offline_close(void* device) {
  auto* d = static_cast<OfflineDevice*>(device);
  offline_reset(d);
  if (!d->discard && !wav_close(&d->wav)) note_failure(d->file, wav_error_text(&d->wav));
  delete d;
}

const WaveOutBackend kOffline{"offline",     offline_open,  offline_start, offline_position,
                              offline_reset, offline_close, offline_pause, true};

}  // namespace

void wave_out_use_offline(const std::filesystem::path& wav_file, uint32_t skip_ms) {
  {
    std::lock_guard<std::mutex> lock(g_config_mutex);
    g_config = OfflineConfig{wav_file, skip_ms};
    g_failure.clear();
    g_failed.store(false, std::memory_order_relaxed);
  }
  wave_out_use_backend(&kOffline);
}

std::string wave_out_offline_failure() {
  if (!g_failed.load(std::memory_order_acquire)) return {};
  std::lock_guard<std::mutex> lock(g_config_mutex);
  return g_failure;
}
