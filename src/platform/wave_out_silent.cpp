// The silent sink: plays nothing, at the pace of a real device, so that everything timed
// by the music (the row being heard, the scene events) runs as with sound.
#include <chrono>

#include "platform/wave_out.h"

namespace {

using Clock = std::chrono::steady_clock;

struct SilentDevice {
  WaveFormat format;
  bool playing = false;
  Clock::time_point started;
};

void* silent_open(const WaveFormat& format) { return new SilentDevice{format, false, {}}; }

void silent_start(void* device, const void* /*ring*/, uint32_t /*bytes*/) {
  auto* d = static_cast<SilentDevice*>(device);
  d->started = Clock::now();
  d->playing = true;
}

uint64_t silent_position(void* device) {
  auto* d = static_cast<SilentDevice*>(device);
  if (!d->playing) return 0;
  auto us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - d->started);
  uint64_t frames = static_cast<uint64_t>(us.count()) * static_cast<uint64_t>(d->format.rate) / 1000000;
  return frames * static_cast<uint64_t>(wave_block_align(d->format));
}

void silent_reset(void* device) { static_cast<SilentDevice*>(device)->playing = false; }

void silent_close(void* device) { delete static_cast<SilentDevice*>(device); }

const WaveOutBackend kSilent{"silent",        silent_open,  silent_start,
                             silent_position, silent_reset, silent_close};

}  // namespace

const WaveOutBackend* wave_out_silent_backend() { return &kSilent; }
