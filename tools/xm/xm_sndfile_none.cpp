// A build without libsndfile: WAV only.
#include "xm_sndfile.h"

// Empty, since open never creates one here.
struct XmSndFile {};

bool xm_sndfile_available() { return false; }

XmSndFile* xm_sndfile_open(const std::string&, bool flac, std::string* error) {
  *error = std::string(flac ? "FLAC" : "Ogg Vorbis") + " is not available in this build; write a .wav file";
  return nullptr;
}

bool xm_sndfile_write(XmSndFile*, const int16_t*, int64_t) { return false; }

// Open always returns null, and deleting null does nothing, so closing always succeeds.
bool xm_sndfile_close(XmSndFile* f, std::string*) {
  delete f;
  return true;
}
