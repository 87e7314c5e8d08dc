// The one place the sink is chosen, and the calls every caller goes through.
#include "platform/wave_out.h"

#include <mutex>

namespace {

enum class Sink { Device, Silent, Backend };

// The selection is made before playback starts, from the thread that starts it; the
// mutex only keeps a stray call from another thread well defined.
std::mutex g_mutex;
Sink g_sink = Sink::Device;
const WaveOutBackend* g_custom = nullptr;

bool open_with(WaveOut* out, const WaveOutBackend* backend, const WaveFormat& format) {
  void* device = backend->open(format);
  if (device == nullptr) return false;
  out->backend = backend;
  out->device = device;
  return true;
}

}  // namespace

void wave_out_use_device() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_sink = Sink::Device;
}

void wave_out_use_silent() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_sink = Sink::Silent;
}

void wave_out_use_backend(const WaveOutBackend* backend) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_sink = Sink::Backend;
  g_custom = backend;
}

bool wave_out_open(WaveOut* out, const WaveFormat& format) {
  *out = WaveOut{};
  std::lock_guard<std::mutex> lock(g_mutex);
  switch (g_sink) {
    case Sink::Device:
      // No sound card is no reason to stop the music's clock: fall back to silence.
      return wave_out_open_device(out, format) || open_with(out, wave_out_silent_backend(), format);
    case Sink::Silent: return open_with(out, wave_out_silent_backend(), format);
    case Sink::Backend: return g_custom != nullptr && open_with(out, g_custom, format);
  }
  return false;
}

void wave_out_start(WaveOut* out, const void* ring, uint32_t bytes) {
  if (out->device != nullptr) out->backend->start(out->device, ring, bytes);
}

uint64_t wave_out_position(WaveOut* out) {
  return out->device != nullptr ? out->backend->position(out->device) : 0;
}

bool wave_out_pause(WaveOut* out, bool paused) {
  if (out->device == nullptr || out->backend->pause == nullptr) return false;
  out->backend->pause(out->device, paused);
  return true;
}

void wave_out_reset(WaveOut* out) {
  if (out->device != nullptr) out->backend->reset(out->device);
}

void wave_out_close(WaveOut* out) {
  if (out->device != nullptr) out->backend->close(out->device);
  *out = WaveOut{};
}

const char* wave_out_name(const WaveOut* out) {
  return out->device != nullptr ? out->backend->name : "closed";
}
