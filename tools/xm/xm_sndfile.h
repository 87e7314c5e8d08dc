// FLAC and Ogg Vorbis through libsndfile: 16-bit stereo at 44100 Hz. A build without
// libsndfile (a Windows build made without scripts/windows-codecs) has the same calls,
// which say the formats are missing.
#pragma once
#include <cstdint>
#include <string>

struct XmSndFile;

bool xm_sndfile_available();
// Creates `path` as FLAC (or Ogg Vorbis); none, with the reason, when it cannot.
XmSndFile* xm_sndfile_open(const std::string& path, bool flac, std::string* error);
// Appends interleaved stereo frames; false once a write has failed.
bool xm_sndfile_write(XmSndFile* file, const int16_t* frames, int64_t count);
// Completes and closes the file, freeing `file`; false, with the reason, when anything
// written was lost.
bool xm_sndfile_close(XmSndFile* file, std::string* error);
