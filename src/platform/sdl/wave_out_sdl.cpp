// The audio device through SDL: SDL's callback copies the looping buffer out at its read
// cursor and counts the bytes it has taken. The buffer is handed over under the device
// lock, so the callback never sees a half-set buffer. The position reported is what has
// been heard, not what was taken: the device plays each buffer after taking it.
#include <SDL.h>

#include <atomic>
#include <cstdlib>     // getenv() for the sound-server sockets
#include <cstring>     // memcpy, memset
#include <filesystem>  // exists() for the sound devices

#include "platform/heard_position.h"
#include "platform/wave_out.h"

namespace {

constexpr Uint16 kCallbackFrames = 1024;

struct SdlDevice {
  SDL_AudioDeviceID id = 0;
  const unsigned char* ring = nullptr;  // set and cleared under the device lock
  uint32_t ring_bytes = 0;
  std::atomic<uint64_t> played{0};  // bytes taken by the callback
  HeardPosition heard;
};

uint64_t now_ns() {
  static const double ns_per_tick = 1e9 / static_cast<double>(SDL_GetPerformanceFrequency());
  return static_cast<uint64_t>(static_cast<double>(SDL_GetPerformanceCounter()) * ns_per_tick);
}

void SDLCALL fill(void* user, Uint8* stream, int len) {
  auto* d = static_cast<SdlDevice*>(user);
  if (d->ring == nullptr || d->ring_bytes == 0) {
    std::memset(stream, 0, static_cast<size_t>(len));
    return;
  }
  uint64_t played = d->played.load(std::memory_order_relaxed);
  int done = 0;
  while (done < len) {
    uint32_t offset = static_cast<uint32_t>((played + static_cast<uint64_t>(done)) % d->ring_bytes);
    int n = static_cast<int>(d->ring_bytes - offset);
    if (n > len - done) n = len - done;
    std::memcpy(stream + done, d->ring + offset, static_cast<size_t>(n));
    done += n;
  }
  d->played.store(played + static_cast<uint64_t>(len), std::memory_order_release);
  d->heard.handed(played + static_cast<uint64_t>(len), static_cast<uint32_t>(len), now_ns());
}

// Whether anything could play sound here: sound hardware, or a sound server's socket.
// Without either, SDL's probing only fills stderr with the sound library's complaints
// before it fails; the caller then falls back to the silent sink straight away.
bool sound_possible() {
  namespace fs = std::filesystem;
  std::error_code ignored;
  if (std::getenv("SDL_AUDIODRIVER") != nullptr || fs::exists("/dev/snd", ignored)) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr) return false;
  const fs::path dir(runtime);
  return fs::exists(dir / "pulse" / "native", ignored) || fs::exists(dir / "pipewire-0", ignored);
}

void* sdl_open(const WaveFormat& format) {
  if (!sound_possible()) return nullptr;
  if (format.bits != 16 || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  auto* d = new SdlDevice{};
  const uint32_t frame_bytes = static_cast<uint32_t>(wave_block_align(format));
  d->heard.start(static_cast<uint64_t>(format.rate) * frame_bytes, frame_bytes);
  SDL_AudioSpec want{};
  want.freq = format.rate;
  want.format = AUDIO_S16SYS;
  want.channels = static_cast<Uint8>(format.channels);
  want.samples = kCallbackFrames;
  want.callback = fill;
  want.userdata = d;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device wants.
  d->id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (d->id == 0) {
    delete d;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return d;
}

void sdl_start(void* device, const void* ring, uint32_t bytes) {
  auto* d = static_cast<SdlDevice*>(device);
  SDL_LockAudioDevice(d->id);
  d->ring = static_cast<const unsigned char*>(ring);
  d->ring_bytes = bytes;
  d->played.store(0, std::memory_order_release);
  d->heard.handed(0, 0, now_ns());
  SDL_UnlockAudioDevice(d->id);
  SDL_PauseAudioDevice(d->id, 0);
}

uint64_t sdl_position(void* device) { return static_cast<SdlDevice*>(device)->heard.heard(now_ns()); }

// SDL stops asking for data; the heard position then runs to the end of what it was
// last given and waits there.
void sdl_pause(void* device, bool paused) {
  SDL_PauseAudioDevice(static_cast<SdlDevice*>(device)->id, paused ? 1 : 0);
}

void sdl_reset(void* device) {
  auto* d = static_cast<SdlDevice*>(device);
  SDL_PauseAudioDevice(d->id, 1);
  SDL_LockAudioDevice(d->id);
  d->ring = nullptr;
  d->ring_bytes = 0;
  d->played.store(0, std::memory_order_release);
  d->heard.handed(0, 0, now_ns());
  SDL_UnlockAudioDevice(d->id);
}

void sdl_close(void* device) {
  auto* d = static_cast<SdlDevice*>(device);
  sdl_reset(d);
  SDL_CloseAudioDevice(d->id);
  delete d;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

const WaveOutBackend kSdl{"device", sdl_open, sdl_start, sdl_position, sdl_reset, sdl_close, sdl_pause};

}  // namespace

const WaveOutBackend* wave_out_device_backend() { return &kSdl; }

// SDL stops a device it has lost (and posts SDL_AUDIODEVICEREMOVED for it): its status
// says so from then on, paused or not. Asked here rather than from the event queue, so
// that a program without a window (the command-line player) learns it too.
bool wave_out_device_gone(void* device) {
  return SDL_GetAudioDeviceStatus(static_cast<SdlDevice*>(device)->id) == SDL_AUDIO_STOPPED;
}
