#include "platform/wav_file.h"

#include <algorithm>  // std::min
#include <cerrno>
#include <cstring>  // memcpy, strerror

#include "platform/files.h"

namespace {

constexpr uint32_t kHeaderBytes = 44;
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - kHeaderBytes;

void put16(unsigned char* p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}

void put32(unsigned char* p, uint32_t v) {
  put16(p, v & 0xFFFF);
  put16(p + 2, v >> 16);
}

// RIFF header of a file with `data_bytes` bytes of samples: PCM, or IEEE floats for
// 32-bit samples (a reader that knows the tag needs no extended format chunk).
void make_header(unsigned char* h, const WaveFormat& f, uint32_t data_bytes) {
  const uint32_t align = static_cast<uint32_t>(wave_block_align(f));
  std::memcpy(h, "RIFF", 4);
  put32(h + 4, 36 + data_bytes);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  put32(h + 16, 16);
  put16(h + 20, f.bits == 32 ? 3 : 1);  // IEEE float or PCM
  put16(h + 22, static_cast<uint32_t>(f.channels));
  put32(h + 24, static_cast<uint32_t>(f.rate));
  put32(h + 28, static_cast<uint32_t>(f.rate) * align);
  put16(h + 32, align);
  put16(h + 34, static_cast<uint32_t>(f.bits));
  std::memcpy(h + 36, "data", 4);
  put32(h + 40, data_bytes);
}

// Remembers the first failure's reason. Some writes fail without saying why (errno 0).
bool fail(WavWriter* w, int error) {
  if (w->error == 0) w->error = error != 0 ? error : EIO;
  return false;
}

// The stream is unbuffered, so each call is one write of the system and what it
// reports written is what reached the file.
bool put(WavWriter* w, const void* bytes, size_t count, uint64_t* counter) {
  errno = 0;
  const size_t done = std::fwrite(bytes, 1, count, w->file);
  if (counter != nullptr) *counter += done;
  return done == count || fail(w, errno);
}

// The header with the sizes of what the file holds, then the position back at the end.
bool write_sizes(WavWriter* w) {
  unsigned char header[kHeaderBytes];
  make_header(header, w->format, static_cast<uint32_t>(w->on_disk));
  errno = 0;
  if (std::fseek(w->file, 0, SEEK_SET) != 0) return fail(w, errno);
  if (!put(w, header, kHeaderBytes, nullptr)) return false;
  if (std::fseek(w->file, 0, SEEK_END) != 0) return fail(w, errno);
  w->stated_bytes = w->on_disk;
  return true;
}

bool drain(WavWriter* w) {
  const uint32_t count = w->buffered;
  w->buffered = 0;
  return put(w, w->buffer, count, &w->on_disk);
}

// Copies a piece into the buffer, writing the buffer out each time it fills.
bool gather(WavWriter* w, const unsigned char* from, uint32_t count) {
  while (count > 0) {
    const uint32_t n = std::min(count, kWavBufferBytes - w->buffered);
    std::memcpy(w->buffer + w->buffered, from, n);
    w->buffered += n;
    from += n;
    count -= n;
    if (w->buffered == kWavBufferBytes && !drain(w)) return false;
  }
  return true;
}

// After a failed write: the file keeps the whole sample frames that reached it, a
// partial one is cut off, and the header says as much. Best effort: the first failure
// is what gets reported.
void settle_after_failure(WavWriter* w) {
  w->buffered = 0;
  std::clearerr(w->file);
  if (w->streaming) return;
  const auto align = static_cast<uint64_t>(wave_block_align(w->format));
  w->on_disk = w->on_disk / align * align;
  if (!w->header_on_disk) {
    file_truncate(w->file, 0);
    return;
  }
  file_truncate(w->file, kHeaderBytes + w->on_disk);
  const int first = w->error;
  write_sizes(w);
  w->error = first;
}

}  // namespace

bool wav_open(WavWriter* w, const std::filesystem::path& path, const WaveFormat& format) {
  errno = 0;
  std::FILE* file = file_open(path, "wb");
  if (file == nullptr) {
    w->file = nullptr;
    w->error = errno != 0 ? errno : EIO;
    return false;
  }
  return wav_open_stream(w, file, format);
}

bool wav_open_stream(WavWriter* w, std::FILE* file, const WaveFormat& format) {
  w->file = nullptr;
  w->format = format;
  w->data_bytes = w->stated_bytes = w->on_disk = 0;
  w->buffered = 0;
  w->error = 0;
  w->header_on_disk = false;
  w->rewrite_every = static_cast<uint32_t>(format.rate / 2 * wave_block_align(format));
  w->file = file;
  // Our own buffer gathers the samples: the stream's would hide how much reached the file.
  std::setvbuf(w->file, nullptr, _IONBF, 0);
  w->streaming = !file_is_disk(w->file);
  unsigned char header[kHeaderBytes];
  make_header(header, format, w->streaming ? static_cast<uint32_t>(kMaxDataBytes) : 0);
  w->header_on_disk = put(w, header, kHeaderBytes, nullptr);
  if (!w->header_on_disk) settle_after_failure(w);
  return true;
}

bool wav_write(WavWriter* w, const void* bytes, uint32_t count) {
  if (w->file == nullptr || w->error != 0) return false;
  if (w->data_bytes + count > kMaxDataBytes) {
    // What was taken before stays: it goes out, then the file is refused as too large.
    if (w->streaming || (drain(w) && write_sizes(w))) fail(w, EFBIG);
    settle_after_failure(w);
    return false;
  }
  const bool ok = w->streaming ? put(w, bytes, count, &w->on_disk)
                               : gather(w, static_cast<const unsigned char*>(bytes), count);
  w->data_bytes += count;
  const bool header_due = !w->streaming && w->data_bytes - w->stated_bytes >= w->rewrite_every;
  if (ok && (!header_due || (drain(w) && write_sizes(w)))) return true;
  settle_after_failure(w);
  return false;
}

bool wav_close(WavWriter* w) {
  if (w->file == nullptr) return false;
  if (w->error == 0 && !w->streaming && !(drain(w) && write_sizes(w))) settle_after_failure(w);
  errno = 0;
  if (std::fclose(w->file) != 0) fail(w, errno);
  w->file = nullptr;
  return w->error == 0;
}

const char* wav_error_text(const WavWriter* w) { return std::strerror(w->error); }
