// The silent sink: plays nothing, at the pace of a real device, so that everything timed
// by the music (the row being heard, the scene events) runs as with sound. A pause holds
// its clock, as a paused device holds its position.
#include <chrono>
#include <mutex>

#include "platform/wave_out.h"

namespace {

using Clock = std::chrono::steady_clock;

// The audio thread asks for the position while the music's thread may pause: the mutex
// keeps the clock's three fields together.
struct SilentDevice {
  WaveFormat format;
  std::mutex mutex;
  bool playing = false;
  bool paused = false;
  Clock::duration before_pause{};  // played up to the last pause
  Clock::time_point resumed;       // when it last started or resumed
};

void* silent_open(const WaveFormat& format) {
  auto* d = new SilentDevice{};
  d->format = format;
  return d;
}

void silent_start(void* device, const void* /*ring*/, uint32_t /*bytes*/) {
  auto* d = static_cast<SilentDevice*>(device);
  std::lock_guard<std::mutex> lock(d->mutex);
  d->before_pause = {};
  d->resumed = Clock::now();
  d->paused = false;
  d->playing = true;
}

Clock::duration played(const SilentDevice& d) {
  return d.paused ? d.before_pause : d.before_pause + (Clock::now() - d.resumed);
}

uint64_t silent_position(void* device) {
  auto* d = static_cast<SilentDevice*>(device);
  std::lock_guard<std::mutex> lock(d->mutex);
  if (!d->playing) return 0;
  auto us = std::chrono::duration_cast<std::chrono::microseconds>(played(*d));
  uint64_t frames = static_cast<uint64_t>(us.count()) * static_cast<uint64_t>(d->format.rate) / 1000000;
  return frames * static_cast<uint64_t>(wave_block_align(d->format));
}

void silent_pause(void* device, bool paused) {
  auto* d = static_cast<SilentDevice*>(device);
  std::lock_guard<std::mutex> lock(d->mutex);
  if (paused == d->paused) return;
  d->before_pause = played(*d);
  d->resumed = Clock::now();
  d->paused = paused;
}

void silent_reset(void* device) {
  auto* d = static_cast<SilentDevice*>(device);
  std::lock_guard<std::mutex> lock(d->mutex);
  d->playing = false;
}

void silent_close(void* device) { delete static_cast<SilentDevice*>(device); }

const WaveOutBackend kSilent{"silent",     silent_open,  silent_start, silent_position,
                             silent_reset, silent_close, silent_pause, false};

}  // namespace

const WaveOutBackend* wave_out_silent_backend() { return &kSilent; }
