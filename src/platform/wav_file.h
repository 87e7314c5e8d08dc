// Writing a PCM WAV file in pieces: the header goes out first with sizes of 0 and is
// completed when the file is closed. Used by the offline sink and the command-line
// renderer. One thread per file.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "platform/wave_out.h"

struct WavWriter {
  std::FILE* file = nullptr;
  WaveFormat format;
  uint64_t data_bytes = 0;
  bool failed = false;  // a write failed; close reports it
};

// Creates (or truncates) the file and writes the header. False if it cannot be created.
bool wav_open(WavWriter* w, const std::filesystem::path& path, const WaveFormat& format);
// Appends sample bytes. Writing stops (and close fails) once the data would pass 4 GiB,
// the most a WAV header can describe.
void wav_write(WavWriter* w, const void* bytes, uint32_t count);
// Completes the header and closes the file; true when everything was written.
bool wav_close(WavWriter* w);
