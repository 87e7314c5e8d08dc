#include "xm_sndfile.h"

#include <sndfile.h>

#include "music/xm_player.h"  // kXmOutputRate

struct XmSndFile {
  SNDFILE* file;
  std::string error;  // the first failure
};

bool xm_sndfile_available() { return true; }

XmSndFile* xm_sndfile_open(const std::string& path, bool flac, std::string* error) {
  SF_INFO info{};
  info.samplerate = kXmOutputRate;
  info.channels = 2;
  info.format = flac ? SF_FORMAT_FLAC | SF_FORMAT_PCM_16 : SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) {
    *error = sf_strerror(nullptr);
    return nullptr;
  }
  return new XmSndFile{file, {}};
}

bool xm_sndfile_write(XmSndFile* f, const int16_t* frames, int64_t count) {
  if (!f->error.empty()) return false;
  if (sf_writef_short(f->file, frames, count) == count) return true;
  f->error = sf_strerror(f->file);
  return false;
}

bool xm_sndfile_close(XmSndFile* f, std::string* error) {
  // Closing writes out what the encoder still holds; a failure there loses sound too.
  sf_write_sync(f->file);
  const int flushed = sf_error(f->file);
  if (f->error.empty() && flushed != SF_ERR_NO_ERROR) f->error = sf_error_number(flushed);
  if (sf_close(f->file) != 0 && f->error.empty()) f->error = "the file could not be closed";
  const bool ok = f->error.empty();
  if (!ok) *error = f->error;
  delete f;
  return ok;
}
