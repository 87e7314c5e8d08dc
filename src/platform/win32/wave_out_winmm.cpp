// The wave-out device: one looping buffer handed to the default device with
// waveOutWrite, played until reset. The device reports its position as a 32-bit byte
// count, which wraps after 2^32 bytes (6.8 hours at 176,400 bytes a second); the
// position here is widened to 64 bits by counting the wraps, so it never jumps back.
#include <windows.h>
#include <mmsystem.h>

#include <atomic>

#include "platform/wave_out.h"
#include "platform/wave_counter.h"

namespace {

struct WinmmDevice {
  HWAVEOUT handle = nullptr;
  WAVEHDR header{};
  bool prepared = false;
  WaveCounter played;
  // A write or a position query failed: the device has gone (unplugged, its driver
  // stopped). Set by the thread that starts or asks, read by any.
  std::atomic<bool> gone{false};
};

void* winmm_open(const WaveFormat& format) {
  WAVEFORMATEX wf{};
  wf.wFormatTag = WAVE_FORMAT_PCM;
  wf.nChannels = static_cast<WORD>(format.channels);
  wf.nSamplesPerSec = static_cast<DWORD>(format.rate);
  wf.wBitsPerSample = static_cast<WORD>(format.bits);
  wf.nBlockAlign = static_cast<WORD>(wave_block_align(format));
  wf.nAvgBytesPerSec = wf.nSamplesPerSec * wf.nBlockAlign;
  wf.cbSize = 0;
  HWAVEOUT handle = nullptr;
  if (waveOutOpen(&handle, WAVE_MAPPER, &wf, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) return nullptr;
  auto* d = new WinmmDevice{};
  d->handle = handle;
  return d;
}

void unprepare(WinmmDevice* d) {
  if (!d->prepared) return;
  waveOutUnprepareHeader(d->handle, &d->header, sizeof d->header);
  d->header.dwFlags &= ~static_cast<DWORD>(WHDR_PREPARED);
  d->prepared = false;
}

void winmm_start(void* device, const void* ring, uint32_t bytes) {
  auto* d = static_cast<WinmmDevice*>(device);
  d->header = WAVEHDR{};
  d->header.lpData = static_cast<LPSTR>(const_cast<void*>(ring));
  d->header.dwBufferLength = bytes;
  d->header.dwFlags = WHDR_BEGINLOOP | WHDR_ENDLOOP;
  d->header.dwLoops = 0xFFFFFFFF;
  d->played = WaveCounter{};
  if (waveOutPrepareHeader(d->handle, &d->header, sizeof d->header) != MMSYSERR_NOERROR) return;
  d->prepared = true;
  // Not written means not playing: the position then stays at 0, which the music reads
  // as the first block still playing.
  if (waveOutWrite(d->handle, &d->header, sizeof d->header) != MMSYSERR_NOERROR) {
    unprepare(d);
    d->gone.store(true);
  }
}

uint64_t winmm_position(void* device) {
  auto* d = static_cast<WinmmDevice*>(device);
  MMTIME time{};
  time.wType = TIME_BYTES;
  const MMRESULT result = waveOutGetPosition(d->handle, &time, sizeof time);
  if (result == MMSYSERR_NODRIVER || result == MMSYSERR_INVALHANDLE) d->gone.store(true);
  if (result != MMSYSERR_NOERROR || time.wType != TIME_BYTES) return d->played.total;
  return wave_counter_advance(&d->played, time.u.cb);
}

// The device holds its position while paused.
void winmm_pause(void* device, bool paused) {
  auto* d = static_cast<WinmmDevice*>(device);
  if (paused) {
    waveOutPause(d->handle);
  } else {
    waveOutRestart(d->handle);
  }
}

void winmm_reset(void* device) {
  auto* d = static_cast<WinmmDevice*>(device);
  waveOutReset(d->handle);  // stops playback and hands the buffer back
  unprepare(d);
  d->played = WaveCounter{};
}

void winmm_close(void* device) {
  auto* d = static_cast<WinmmDevice*>(device);
  winmm_reset(d);
  waveOutClose(d->handle);
  delete d;
}

const WaveOutBackend kWinmm{"device",    winmm_open,  winmm_start, winmm_position,
                            winmm_reset, winmm_close, winmm_pause};

}  // namespace

const WaveOutBackend* wave_out_device_backend() { return &kWinmm; }

bool wave_out_device_gone(void* device) { return static_cast<WinmmDevice*>(device)->gone.load(); }
