// Writing a PCM WAV file in pieces. The header goes out first with sizes of 0; the
// samples gather in a buffer and go out in large writes, and the header's sizes are
// brought up to date once at least half a second of sound has been added since they
// last were, and at the end. So the file on disk is always a valid WAV, and a process
// killed outright loses at most the last half second (plus the piece being added).
// A failed write is remembered with the system's reason: whole sample frames of what
// reached the file are kept, the rest is cut off, and the header is set to match.
// Samples of 8 or 16 bits are PCM; samples of 32 bits are IEEE floats (full scale 1.0).
// Used by the offline sink and the command-line renderer. One thread per file.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "platform/wave_out.h"

constexpr uint32_t kWavBufferBytes = 64 * 1024;

struct WavWriter {
  std::FILE* file = nullptr;
  WaveFormat format;
  uint64_t data_bytes = 0;     // sample bytes taken, in the file or in the buffer
  uint64_t stated_bytes = 0;   // the data size the header on disk gives
  uint64_t on_disk = 0;        // sample bytes the file holds
  uint32_t rewrite_every = 0;  // half a second of sound, in bytes
  uint32_t buffered = 0;
  int error = 0;  // errno of the first failed write; 0 while all went well
  bool header_on_disk = false;
  bool streaming = false;  // a pipe: the header states the largest size (length unknown)
  unsigned char buffer[kWavBufferBytes];
};

// Creates (or truncates) the file and writes the header. False if it cannot be created
// (`error` says why). A file that cannot seek (a pipe) is streamed: each piece goes out
// as it comes, and the header states the largest size a WAV can have, so that a reader
// takes the sound until the stream ends.
bool wav_open(WavWriter* w, const std::filesystem::path& path, const WaveFormat& format);
// The same on a stream already open for writing in binary (standard output); closing
// the writer closes it.
bool wav_open_stream(WavWriter* w, std::FILE* file, const WaveFormat& format);
// Appends sample bytes. False once a write has failed; from then on nothing more is
// written. The data may not pass 4 GiB, the most a WAV header can describe: a piece
// that would is refused as a file too large.
bool wav_write(WavWriter* w, const void* bytes, uint32_t count);
// Writes what is buffered, settles the header and closes the file; true when
// everything was written.
bool wav_close(WavWriter* w);
// The system's text for the first failure ("No space left on device").
const char* wav_error_text(const WavWriter* w);
