#include "xm_sndfile.h"

#include <sndfile.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>  // strerror

#include "music/xm_player.h"  // kXmOutputRate
#include "platform/files.h"

// libsndfile writes through the platform's stream rather than opening the name itself:
// its own call reads a Windows name in the system's code page and knows no long paths,
// while the platform's opens any name on every system. The position and length are
// kept here, so that the stream is only ever asked to seek (to the header, which is
// rewritten at the end) and never to tell.
struct XmSndFile {
  std::FILE* file;
  SNDFILE* sound = nullptr;
  sf_count_t position = 0;
  sf_count_t length = 0;
  std::string error;  // the first failure
};

namespace {

XmSndFile& of(void* user) { return *static_cast<XmSndFile*>(user); }

sf_count_t length_of(void* user) { return of(user).length; }

sf_count_t seek_to(sf_count_t offset, int whence, void* user) {
  XmSndFile& f = of(user);
  const sf_count_t base = whence == SEEK_CUR ? f.position : whence == SEEK_END ? f.length : 0;
  const sf_count_t target = base + offset;
  // The C stream's offsets are a long, 32 bits on Windows: a seek beyond fails, loudly.
  if (target < 0 || target > LONG_MAX || std::fseek(f.file, static_cast<long>(target), SEEK_SET) != 0) return -1;
  f.position = target;
  return target;
}

sf_count_t read_from(void* data, sf_count_t count, void* user) {
  XmSndFile& f = of(user);
  const sf_count_t got = static_cast<sf_count_t>(std::fread(data, 1, static_cast<size_t>(count), f.file));
  f.position += got;
  return got;
}

sf_count_t write_to(const void* data, sf_count_t count, void* user) {
  XmSndFile& f = of(user);
  const sf_count_t put = static_cast<sf_count_t>(std::fwrite(data, 1, static_cast<size_t>(count), f.file));
  f.position += put;
  if (f.position > f.length) f.length = f.position;
  return put;
}

sf_count_t position_of(void* user) { return of(user).position; }

SF_VIRTUAL_IO stream_io{length_of, seek_to, read_from, write_to, position_of};

}  // namespace

bool xm_sndfile_available() { return true; }

XmSndFile* xm_sndfile_open(const std::string& path, bool flac, std::string* error) {
  std::FILE* file = file_open(path_from_utf8(path), "wb");
  if (file == nullptr) {
    *error = std::strerror(errno);
    return nullptr;
  }
  auto* f = new XmSndFile{file, nullptr, 0, 0, {}};
  SF_INFO info{};
  info.samplerate = kXmOutputRate;
  info.channels = 2;
  info.format = flac ? SF_FORMAT_FLAC | SF_FORMAT_PCM_16 : SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  f->sound = sf_open_virtual(&stream_io, SFM_WRITE, &info, f);
  if (f->sound == nullptr) {
    *error = sf_strerror(nullptr);
    std::fclose(file);
    delete f;
    return nullptr;
  }
  return f;
}

bool xm_sndfile_write(XmSndFile* f, const int16_t* frames, int64_t count) {
  if (!f->error.empty()) return false;
  if (sf_writef_short(f->sound, frames, count) == count) return true;
  f->error = sf_strerror(f->sound);
  return false;
}

bool xm_sndfile_close(XmSndFile* f, std::string* error) {
  // Closing writes out what the encoder still holds; a failure there loses sound too,
  // and so does one of the stream's own buffer as it is closed.
  sf_write_sync(f->sound);
  const int flushed = sf_error(f->sound);
  if (f->error.empty() && flushed != SF_ERR_NO_ERROR) f->error = sf_error_number(flushed);
  if (sf_close(f->sound) != 0 && f->error.empty()) f->error = "the file could not be closed";
  // A short write the encoder let pass still marks the stream.
  if (std::ferror(f->file) != 0 && f->error.empty()) f->error = "the file could not be written whole";
  errno = 0;
  if (std::fclose(f->file) != 0 && f->error.empty()) f->error = errno != 0 ? std::strerror(errno) : "the file could not be closed";
  const bool ok = f->error.empty();
  if (!ok) *error = f->error;
  delete f;
  return ok;
}
