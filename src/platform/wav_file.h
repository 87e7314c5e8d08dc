// Writing a PCM WAV file in pieces: the header goes out first with sizes of 0, and its
// sizes are brought up to date after every piece, so the file is a valid WAV of what
// has been written at any moment (an interrupted capture keeps a playable file). Used
// by the offline sink and the command-line renderer. One thread per file.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "platform/wave_out.h"

struct WavWriter {
  std::FILE* file = nullptr;
  WaveFormat format;
  uint64_t data_bytes = 0;
  bool failed = false;     // a write failed; close reports it
  bool streaming = false;  // a pipe: the header keeps its sizes of 0 (length unknown)
};

// Creates (or truncates) the file and writes the header. False if it cannot be created.
// A file that cannot seek (a pipe) is streamed: the header's sizes stay 0, which a
// reader told to ignore the length takes as "until the end".
bool wav_open(WavWriter* w, const std::filesystem::path& path, const WaveFormat& format);
// Appends sample bytes and updates the header's sizes. Writing stops (and close fails) once the data would
// pass 4 GiB, the most a WAV header can describe.
void wav_write(WavWriter* w, const void* bytes, uint32_t count);
// Closes the file; true when everything was written.
bool wav_close(WavWriter* w);
