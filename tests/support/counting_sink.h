// The silent sink with its opens and closes counted: a test that wants to know whether
// the device was opened again installs it with wave_out_use_backend.
#pragma once
#include <atomic>

#include "platform/wave_out.h"

struct CountingSink {
  static inline std::atomic<int> opens{0};
  static inline std::atomic<int> closes{0};

  static void* open(const WaveFormat& format) {
    void* device = wave_out_silent_backend()->open(format);
    if (device != nullptr) ++opens;
    return device;
  }
  static void close(void* device) {
    ++closes;
    wave_out_silent_backend()->close(device);
  }
  // The silent sink's operations, with open and close counted.
  static const WaveOutBackend* backend() {
    static const WaveOutBackend* silent = wave_out_silent_backend();
    static const WaveOutBackend counting{"silent",       &open,          silent->start, silent->position,
                                         silent->reset, &close,         silent->pause, false};
    return &counting;
  }
};
