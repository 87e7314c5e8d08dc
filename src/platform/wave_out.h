// The wave-out device: plays one looping PCM buffer and tells how many bytes of it it has
// played so far, as a 64-bit count that never wraps.
//
// Three sinks stand behind the one contract, chosen at run time:
//   device   the default audio device (SDL); when none opens, the silent sink instead,
//            so that the music timeline, and everything that follows it, still runs;
//   silent   consumes the buffer in real time and plays nothing;
//   offline  advances with the demo clock (virtual during capture) and writes what it
//            "plays" to a WAV file (or nowhere, for a timedemo).
// Tests may install a backend of their own.
//
// Threads: open, start, pause, reset and close come from the thread that starts and
// stops the music; position from the audio thread while the device plays (a pause may
// come while it asks). The caller keeps the buffer alive and unmoved from start until
// reset or close.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

struct WaveFormat {
  int32_t rate = 44100;  // frames per second
  int32_t channels = 2;
  int32_t bits = 16;  // per sample
};

inline int32_t wave_block_align(const WaveFormat& f) { return f.channels * f.bits / 8; }

// A backend: the six operations on its own device record.
struct WaveOutBackend {
  const char* name;
  void* (*open)(const WaveFormat& format);  // the device, or null when it cannot open
  // Starts playing `bytes` bytes at `ring` from their start, looping until reset.
  void (*start)(void* device, const void* ring, uint32_t bytes);
  uint64_t (*position)(void* device);  // bytes played since start
  void (*reset)(void* device);         // stops playback; the position goes back to 0
  void (*close)(void* device);         // releases the device (resets it first)
  // Holds playback where it is (paused) or goes on from there: the position stands still
  // while paused, so whatever is timed by it waits too.
  void (*pause)(void* device, bool paused);
  // The sink's time is the demo clock's (offline): what it plays is heard the moment it
  // starts, and it moves only as the clock does.
  bool follows_clock = false;
};

struct WaveOut {
  const WaveOutBackend* backend = nullptr;
  void* device = nullptr;
};

// Which sink the next wave_out_open uses. The choice is process-wide and made in one
// place (wave_out.cpp); the offline sink's file goes with its choice.
void wave_out_use_device();  // the default
void wave_out_use_silent();
// The offline sink, writing what it plays from `skip_ms` of playback on (a capture that
// starts later in the demo) to `wav_file`; with an empty name it writes nothing.
void wave_out_use_offline(const std::filesystem::path& wav_file, uint32_t skip_ms = 0);
// The offline sink's first failure to create or write its file since it was chosen, as
// "writing cap/audio.wav failed: No space left on device"; empty while all went well.
// After a failure the sink writes nothing more (the file keeps a header that matches its
// data). Any thread; cheap while nothing has failed.
std::string wave_out_offline_failure();
void wave_out_use_backend(const WaveOutBackend* backend);  // any other backend (tests)

// Opens the chosen sink. False (and `out` left closed) when nothing opens.
bool wave_out_open(WaveOut* out, const WaveFormat& format);
void wave_out_start(WaveOut* out, const void* ring, uint32_t bytes);
uint64_t wave_out_position(WaveOut* out);
// Pauses or resumes a started device; false for a closed one or a backend that cannot.
bool wave_out_pause(WaveOut* out, bool paused);
void wave_out_reset(WaveOut* out);
// Closes an open device; does nothing for a closed one.
void wave_out_close(WaveOut* out);
// Whether the open sink's time is the demo clock's (WaveOutBackend::follows_clock).
bool wave_out_follows_clock(const WaveOut* out);
// "device", "silent", "offline", ... or "closed".
const char* wave_out_name(const WaveOut* out);

// The default device lost and found. A device that goes away while it plays (unplugged,
// its sound server gone) is replaced by the silent sink from the position reached, so
// the position runs on in real time; wave_out_watch, called often from the thread that
// opened the device, asks for the default device again every few seconds, and one that
// opens takes over where the looping buffer next starts again (within its length), so
// the position it plays from is the one reached. wave_out_lost tells, from any thread,
// whether the sound is lost now; it stays so across a close and an open of the device
// until a device plays again. Does nothing for the other sinks.
void wave_out_watch(WaveOut* out);
bool wave_out_lost();

// The backends themselves.
const WaveOutBackend* wave_out_device_backend();
const WaveOutBackend* wave_out_silent_backend();
// Whether an open device of the device backend has gone away (removed, its server lost,
// its writes failing). Any thread.
bool wave_out_device_gone(void* device);
// Opens the device backend's device wrapped to survive its loss (above); while the sound
// is lost, the silent sink inside the wrapper even when no device opens. False when no
// device opens and the sound was not lost.
bool wave_out_open_device(WaveOut* out, const WaveFormat& format);
