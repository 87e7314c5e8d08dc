// The files render writes: 16-bit stereo WAV, FLAC or Ogg Vorbis chosen by the name's
// extension, 32-bit float WAV for stems, or WAV on standard output.
//
// A file is written under a temporary name in its own folder and takes its name only
// once it is complete, so a name never holds half a file: a failed write, or a stop,
// removes the temporary file (discard), and whatever held the name before stays.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

enum class XmFileKind { kWav, kFlac, kOgg, kFloatWav };

// The kind `path`'s extension names (.wav, .flac, .ogg, any case); false for another.
bool xm_file_kind(const std::string& path, XmFileKind* kind);

// Whether `path` is a device or a pipe (/dev/null, a FIFO): there is no name to give it
// once complete, so it is written straight through, as WAV, and never replaced.
bool xm_is_device(const std::string& path);

// Whether FLAC and Ogg can be written here (not in a build without libsndfile).
bool xm_compressed_formats();

class XmAudioFile {
 public:
  XmAudioFile();
  ~XmAudioFile();  // discards a file not finished
  XmAudioFile(const XmAudioFile&) = delete;
  XmAudioFile& operator=(const XmAudioFile&) = delete;

  // Starts `path` ("-": WAV on standard output, streamed). False with the reason in
  // error() when it cannot be created.
  bool open(const std::string& path, XmFileKind kind);
  // Appends interleaved stereo frames: 16-bit, or floats (kFloatWav, full scale 1.0).
  bool write(const int16_t* frames, int64_t count);
  bool write(const float* frames, int64_t count);
  // Completes the file and gives it its name; false with the reason in error().
  bool finish();
  // Removes what was written, if anything.
  void discard();

  const std::string& error() const { return error_; }

 private:
  struct Sink;
  std::unique_ptr<Sink> sink_;
  std::string path_;
  std::string temporary_;
  std::string error_;
};
