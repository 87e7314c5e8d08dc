// The default device as the music plays on it: a device can go away while it plays (a
// headset unplugged, the sound server restarted). The silent sink then stands in from
// the position reached, so the music's clock, and everything timed by it, runs on; the
// thread that started the music asks again every few seconds (wave_out_watch), and a
// device that opens again starts where the ring next starts over, so that what it plays
// is what the ring holds for that position: the sound comes back at the song position
// the clock has reached.
//
// Threads: position comes from the audio thread, watch and the rest of the operations
// from the music's own thread; the mutex keeps the switch between the two sinks whole.
// Opening and closing a device happen outside it, on the music's thread, as the
// backends want.
#include <algorithm>  // std::max
#include <atomic>
#include <chrono>
#include <mutex>

#include "platform/wave_out.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kRetryInterval = std::chrono::seconds(3);

// Process-wide: a device lost while one song played is still lost when the next song
// (or the same one from elsewhere) opens the output, and is asked for again from there.
std::atomic<bool> g_lost{false};

struct LostDevice {
  WaveFormat format;
  std::mutex mutex;
  void* device = nullptr;  // the device while it plays or waits for the ring's start
  bool device_playing = false;
  uint64_t device_from = 0;    // where the device starts (a whole number of rings)
  void* stand_in = nullptr;    // the silent sink while no device plays
  void* to_close = nullptr;    // a lost device, closed by the next watch
  const void* ring = nullptr;  // null until started
  uint32_t bytes = 0;
  bool paused = false;
  uint64_t base = 0;  // the position where the sink playing now started
  uint64_t last = 0;  // the last position given: it never goes back
  Clock::time_point next_try;
};

const WaveOutBackend& device_backend() { return *wave_out_device_backend(); }
const WaveOutBackend& silent_backend() { return *wave_out_silent_backend(); }

void start_stand_in(LostDevice* d) {
  d->stand_in = silent_backend().open(d->format);
  silent_backend().start(d->stand_in, d->ring, d->bytes);
  if (d->paused) silent_backend().pause(d->stand_in, true);
  d->base = d->last;
}

// Audio thread, under the mutex: the device is gone; the stand-in goes on from here.
void lose_device(LostDevice* d) {
  d->to_close = d->device;
  d->device = nullptr;
  d->device_playing = false;
  start_stand_in(d);
  g_lost.store(true, std::memory_order_release);
}

// Under the mutex: the device found again starts once the stand-in reaches the ring's
// start, so that the ring's bytes line up with the position.
void start_found_device(LostDevice* d, uint64_t position) {
  if (position < d->device_from) return;
  device_backend().start(d->device, d->ring, d->bytes);
  if (d->paused) device_backend().pause(d->device, true);
  d->device_playing = true;
  silent_backend().close(d->stand_in);
  d->stand_in = nullptr;
  d->base = d->device_from;
  g_lost.store(false, std::memory_order_release);
}

void* lost_open(const WaveFormat&) { return nullptr; }  // made by wave_out_open_device only

void lost_start(void* device, const void* ring, uint32_t bytes) {
  auto* d = static_cast<LostDevice*>(device);
  std::lock_guard<std::mutex> lock(d->mutex);
  d->ring = ring;
  d->bytes = bytes;
  d->last = 0;
  d->base = 0;
  d->paused = false;
  if (d->device != nullptr) {
    device_backend().start(d->device, ring, bytes);
    d->device_playing = true;
  } else {
    start_stand_in(d);
  }
}

uint64_t lost_position(void* device) {
  auto* d = static_cast<LostDevice*>(device);
  std::lock_guard<std::mutex> lock(d->mutex);
  if (d->ring == nullptr) return 0;
  if (d->device_playing && wave_out_device_gone(d->device)) lose_device(d);
  uint64_t position = d->device_playing ? d->base + device_backend().position(d->device)
                                        : d->base + silent_backend().position(d->stand_in);
  if (d->device != nullptr && !d->device_playing) start_found_device(d, position);
  // The device starts from nothing heard at its first position: the clock waits for it.
  d->last = std::max(d->last, position);
  return d->last;
}

void lost_pause(void* device, bool paused) {
  auto* d = static_cast<LostDevice*>(device);
  std::lock_guard<std::mutex> lock(d->mutex);
  d->paused = paused;
  if (d->device_playing) device_backend().pause(d->device, paused);
  if (d->stand_in != nullptr) silent_backend().pause(d->stand_in, paused);
}

void lost_reset(void* device) {
  auto* d = static_cast<LostDevice*>(device);
  std::lock_guard<std::mutex> lock(d->mutex);
  if (d->device != nullptr) device_backend().reset(d->device);
  if (d->stand_in != nullptr) silent_backend().close(d->stand_in);
  d->stand_in = nullptr;
  d->device_playing = false;
  d->ring = nullptr;
}

void lost_close(void* device) {
  auto* d = static_cast<LostDevice*>(device);
  lost_reset(d);
  if (d->device != nullptr) device_backend().close(d->device);
  if (d->to_close != nullptr) device_backend().close(d->to_close);
  delete d;
}

const WaveOutBackend kLost{"device",   lost_open,  lost_start, lost_position,
                           lost_reset, lost_close, lost_pause};

}  // namespace

bool wave_out_open_device(WaveOut* out, const WaveFormat& format) {
  void* device = device_backend().open(format);
  const bool lost = g_lost.load(std::memory_order_acquire);
  if (device == nullptr && !lost) return false;
  auto* d = new LostDevice{};
  d->format = format;
  d->device = device;
  d->next_try = Clock::now() + kRetryInterval;
  out->backend = &kLost;
  out->device = d;
  // Opened again while it was lost: the clock starts on it, nothing to wait for.
  if (device != nullptr) g_lost.store(false, std::memory_order_release);
  return true;
}

void wave_out_watch(WaveOut* out) {
  if (out->backend != &kLost) return;
  auto* d = static_cast<LostDevice*>(out->device);
  void* gone = nullptr;
  {
    std::lock_guard<std::mutex> lock(d->mutex);
    std::swap(gone, d->to_close);
  }
  // A lost device is let go before another is asked for: a sound server's client may
  // have to start over to reach the server that replaced the one it knew.
  if (gone != nullptr) device_backend().close(gone);
  {
    std::lock_guard<std::mutex> lock(d->mutex);
    if (d->device != nullptr || d->ring == nullptr || Clock::now() < d->next_try) return;
    d->next_try = Clock::now() + kRetryInterval;
  }
  void* found = device_backend().open(d->format);
  if (found == nullptr) return;
  std::lock_guard<std::mutex> lock(d->mutex);
  d->device = found;
  d->device_playing = false;
  d->device_from = (d->last / d->bytes + 1) * d->bytes;
}

bool wave_out_lost() { return g_lost.load(std::memory_order_acquire); }
