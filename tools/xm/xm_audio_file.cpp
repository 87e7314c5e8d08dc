/*
 * Writes render's audio through one of three routes chosen in open: WAV streamed to standard
 * output, WAV written straight into a device or pipe, or a file built under a hidden temporary
 * name beside its target, as WAV through WavWriter or FLAC and Ogg through the sndfile wrapper.
 * write appends to the sink open made, finish closes it and renames the temporary file onto the
 * target, and discard closes and deletes. Calls before a successful open return false.
 */
#include "xm_audio_file.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <random>
#include <system_error>

#include "music/xm_player.h"  // kXmOutputRate
#include "platform/files.h"
#include "platform/wav_file.h"
#include "xm_sndfile.h"

namespace fs = std::filesystem;

namespace {

std::string lower(std::string s) {
  // The cast keeps negative chars, which tolower does not accept, from reaching it.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// ".song.wav.kelvaron-xm-<random>" beside "song.wav": hidden, and apart from another
// process's writing of the same name.
std::string temporary_name(const std::string& path) {
  const fs::path p = path_from_utf8(path);
  std::string name = ".";
  // The name stays in the target's folder, so the final rename stays on one file system; the
  // random number keeps two processes writing one name apart.
  name.append(utf8_of_path(p.filename())).append(".kelvaron-xm-").append(std::to_string(std::random_device{}()));
  return utf8_of_path(p.parent_path() / path_from_utf8(name));
}

}  // namespace

bool xm_file_kind(const std::string& path, XmFileKind* kind) {
  const std::string ext = lower(fs::path(path).extension().string());
  if (ext == ".wav") *kind = XmFileKind::kWav;
  else if (ext == ".flac") *kind = XmFileKind::kFlac;
  else if (ext == ".ogg") *kind = XmFileKind::kOgg;
  else return false;
  return true;
}

bool xm_is_device(const std::string& path) {
  std::error_code ignored;
  const fs::file_status status = fs::status(path_from_utf8(path), ignored);
  // A FIFO or device node counts; a status error reads as not existing, so an absent or unreadable
  // path gives false.
  return fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status);
}

bool xm_compressed_formats() { return xm_sndfile_available(); }

// A WAV through the platform's writer, or a compressed file through libsndfile.
struct XmAudioFile::Sink {
  WavWriter wav;
  XmSndFile* compressed = nullptr;
};

XmAudioFile::XmAudioFile() = default;

XmAudioFile::~XmAudioFile() { discard(); }

bool XmAudioFile::open(const std::string& path, XmFileKind kind) {
  // Any earlier unfinished file is closed and its temporary name removed first.
  discard();
  path_ = path;
  error_.clear();
  sink_ = std::make_unique<Sink>();
  // Stereo at the output rate, 32-bit only for kFloatWav and 16-bit for every other kind.
  const WaveFormat format{kXmOutputRate, 2, kind == XmFileKind::kFloatWav ? 32 : 16};
  if (path == "-") {
    temporary_.clear();
    if (wav_open_stream(&sink_->wav, file_binary_stdout(), format)) return true;
    error_ = "cannot write the standard output";
    sink_.reset();
    return false;
  }
  if (xm_is_device(path)) {
    temporary_.clear();
    if (wav_open(&sink_->wav, path_from_utf8(path), format)) return true;
    error_ = "cannot write " + path + ": " + wav_error_text(&sink_->wav);
    sink_.reset();
    return false;
  }
  temporary_ = temporary_name(path);
  if (kind == XmFileKind::kFlac || kind == XmFileKind::kOgg) {
    sink_->compressed = xm_sndfile_open(temporary_, kind == XmFileKind::kFlac, &error_);
    if (sink_->compressed != nullptr) return true;
  } else if (wav_open(&sink_->wav, path_from_utf8(temporary_), format)) {
    return true;
  } else {
    error_ = wav_error_text(&sink_->wav);
  }
  // Both creation failures end here, with the reason from sndfile or WavWriter prefixed; any
  // partly created temporary file is removed.
  error_ = "cannot create " + path + ": " + error_;
  sink_.reset();
  std::error_code ignored;
  fs::remove(path_from_utf8(temporary_), ignored);
  return false;
}

bool XmAudioFile::write(const int16_t* frames, int64_t count) {
  if (sink_ == nullptr) return false;
  if (sink_->compressed != nullptr) return xm_sndfile_write(sink_->compressed, frames, count);
  // Two channels of two bytes each: 1000 frames are 4000 bytes.
  return wav_write(&sink_->wav, frames, static_cast<uint32_t>(count * 4));
}

bool XmAudioFile::write(const float* frames, int64_t count) {
  // Floats go only to WAV, at 8 bytes per frame (two 4-byte samples); a compressed sink refuses
  // them.
  return sink_ != nullptr && sink_->compressed == nullptr &&
         wav_write(&sink_->wav, frames, static_cast<uint32_t>(count * 8));
}

bool XmAudioFile::finish() {
  if (sink_ == nullptr) return false;
  std::string reason;
  bool ok = true;
  if (sink_->compressed != nullptr) {
    ok = xm_sndfile_close(sink_->compressed, &reason);
    sink_->compressed = nullptr;
  } else {
    ok = wav_close(&sink_->wav);
    if (!ok) reason = wav_error_text(&sink_->wav);
  }
  // The sink is gone before any discard below, so discard then only deletes the temporary file.
  sink_.reset();
  const std::string shown = path_ == "-" ? "the standard output" : path_;
  if (!ok) {
    error_ = "writing " + shown + " failed: " + reason;
    discard();
    return false;
  }
  // Standard output and devices have no temporary name, so closing them completes the finish.
  if (temporary_.empty()) return true;
  std::error_code e;
  fs::rename(path_from_utf8(temporary_), path_from_utf8(path_), e);
  if (e) {
    error_ = "cannot name " + path_ + ": " + e.message();
    discard();
    return false;
  }
  temporary_.clear();
  return true;
}

void XmAudioFile::discard() {
  if (sink_ != nullptr) {
    if (sink_->compressed != nullptr) {
      std::string ignored;
      xm_sndfile_close(sink_->compressed, &ignored);
    } else if (sink_->wav.file != nullptr) {
      wav_close(&sink_->wav);
    }
    sink_.reset();
  }
  if (!temporary_.empty()) {
    std::error_code ignored;
    fs::remove(path_from_utf8(temporary_), ignored);
    temporary_.clear();
  }
}
