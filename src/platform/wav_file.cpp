#include "platform/wav_file.h"

#include <cstring>  // memcpy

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

// RIFF header of a PCM file with `data_bytes` bytes of samples.
void make_header(unsigned char* h, const WaveFormat& f, uint32_t data_bytes) {
  const uint32_t align = static_cast<uint32_t>(wave_block_align(f));
  std::memcpy(h, "RIFF", 4);
  put32(h + 4, 36 + data_bytes);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  put32(h + 16, 16);
  put16(h + 20, 1);  // PCM
  put16(h + 22, static_cast<uint32_t>(f.channels));
  put32(h + 24, static_cast<uint32_t>(f.rate));
  put32(h + 28, static_cast<uint32_t>(f.rate) * align);
  put16(h + 32, align);
  put16(h + 34, static_cast<uint32_t>(f.bits));
  std::memcpy(h + 36, "data", 4);
  put32(h + 40, data_bytes);
}

// Writes the two sizes the header holds (RIFF chunk and data) for the data written so
// far, after that data has been flushed, and puts the file position back at the end.
// So the header on disk never claims more than the file holds, even if the process
// dies before wav_close.
bool update_sizes(WavWriter* w) {
  if (w->streaming) return std::fflush(w->file) == 0;
  unsigned char size[4];
  const uint32_t data = static_cast<uint32_t>(w->data_bytes);
  bool ok = std::fflush(w->file) == 0;
  put32(size, 36 + data);
  ok = ok && std::fseek(w->file, 4, SEEK_SET) == 0 && std::fwrite(size, 1, 4, w->file) == 4;
  put32(size, data);
  ok = ok && std::fseek(w->file, 40, SEEK_SET) == 0 && std::fwrite(size, 1, 4, w->file) == 4;
  ok = ok && std::fseek(w->file, 0, SEEK_END) == 0 && std::fflush(w->file) == 0;
  return ok;
}

}  // namespace

bool wav_open(WavWriter* w, const std::filesystem::path& path, const WaveFormat& format) {
  *w = WavWriter{};
  w->format = format;
  w->file = file_open(path, "wb");
  if (w->file == nullptr) return false;
  w->streaming = std::fseek(w->file, 0, SEEK_CUR) != 0;
  unsigned char header[kHeaderBytes];
  make_header(header, format, 0);
  w->failed = std::fwrite(header, 1, kHeaderBytes, w->file) != kHeaderBytes;
  return true;
}

void wav_write(WavWriter* w, const void* bytes, uint32_t count) {
  if (w->file == nullptr || w->failed || count == 0) return;
  if (w->data_bytes + count > kMaxDataBytes) {
    w->failed = true;
    return;
  }
  if (std::fwrite(bytes, 1, count, w->file) != count) {
    w->failed = true;
    return;
  }
  w->data_bytes += count;
  if (!update_sizes(w)) w->failed = true;
}

bool wav_close(WavWriter* w) {
  if (w->file == nullptr) return false;
  bool ok = !w->failed && update_sizes(w);
  ok = std::fclose(w->file) == 0 && ok;
  w->file = nullptr;
  return ok;
}
