// Module header, order table and the overall load; patterns and instruments have files
// of their own.
#include "music/xm_load.h"

#include <algorithm>  // std::max
#include <cstdio>     // snprintf
#include <cstring>    // memcmp

#include "music/xm_file_io.h"
#include "music/xm_load_internal.h"
#include "music/xm_output.h"

namespace {

constexpr char kSignature[] = "Extended Module: ";
constexpr int kSignatureLength = 17;
constexpr int kNameLength = 20;
constexpr int kHeaderSizeOffset = 60;

constexpr int kVersionOffset = 58;
constexpr uint16_t kCurrentVersion = 0x0104;
constexpr int kXmMaxBpm = 255;

// The header's counts as the file gives them: unsigned 16-bit, checked before the model
// (whose fields are 16-bit signed) takes them.
struct HeaderFields {
  uint16_t version;
  uint32_t header_size;
  int song_length;
  int restart_position;
  int channels;
  int file_patterns;
  int instruments;
};

bool read_signature(XmReader& in, std::string& reason) {
  char signature[kSignatureLength];
  in.seek(0);
  if (in.read(signature, kSignatureLength) != kSignatureLength ||
      std::memcmp(signature, kSignature, kSignatureLength) != 0) {
    reason = "not an XM module (no \"Extended Module: \" signature)";
    return false;
  }
  return true;
}

// The name follows the signature; trackers pad it with spaces or NULs.
void read_name(XmReader& in, XmSong& song) {
  char name[kNameLength];
  in.read(name, kNameLength);  // a short file fails in the header that follows
  int length = 0;
  while (length < kNameLength && name[length] != '\0') ++length;
  while (length > 0 && name[length - 1] == ' ') --length;
  song.name.assign(name, static_cast<size_t>(length));
}

// Limits the model needs; the file format itself would allow more.
bool check_header(const HeaderFields& fields, std::string& reason) {
  if (fields.channels < 1 || fields.channels > kXmMaxChannels) {
    reason = "unsupported channel count " + std::to_string(fields.channels) + " (1 to 32)";
    return false;
  }
  if (fields.instruments > kXmMaxInstruments) {
    reason = "unsupported instrument count " + std::to_string(fields.instruments) + " (0 to 128)";
    return false;
  }
  if (fields.file_patterns > kXmOrderTableSize) {
    // The order table can only name patterns 0..255.
    reason = "unsupported pattern count " + std::to_string(fields.file_patterns) + " (at most 256)";
    return false;
  }
  if (fields.song_length < 1) {
    reason = "the order list is empty";
    return false;
  }
  return true;
}

// The patterns follow the header, at its size from offset 60: a size past the end of the
// file leaves nothing of the module to read (a header that ran on would hold it all),
// whether the file was cut or the field is wrong.
bool check_header_size(const XmReader& in, const HeaderFields& fields, std::string& reason) {
  if (kHeaderSizeOffset + static_cast<int64_t>(fields.header_size) > in.size()) {
    reason = xm_header_past_end("the module header", fields.header_size);
    return false;
  }
  return true;
}

bool read_header(XmReader& in, XmSong& song, HeaderFields& fields, std::string& reason) {
  in.seek(kVersionOffset);
  in.clear_short_read();
  fields.version = in.u16();
  fields.header_size = in.u32();
  fields.song_length = in.u16();
  fields.restart_position = in.u16();
  fields.channels = in.u16();
  fields.file_patterns = in.u16();
  fields.instruments = in.u16();
  song.flags = in.u16();
  song.default_tempo = static_cast<int16_t>(in.u16());
  // F sets at most 255 BPM; a header's larger value would make ticks of a few frames
  // (a pass of the song, walked by seeks and the timeline, then runs to tens of
  // millions of ticks).
  song.default_bpm = static_cast<int16_t>(std::min<int>(in.u16(), kXmMaxBpm));
  in.read(song.orders, kXmOrderTableSize);
  if (in.short_read()) {
    reason = "file truncated in the module header";
    return false;
  }
  if (!check_header(fields, reason) || !check_header_size(in, fields, reason)) return false;
  // The order table holds 256 entries: a longer song plays those (the header's length
  // stays known); a restart outside the song would leave it.
  song.header_song_length = fields.song_length;
  song.song_length = static_cast<int16_t>(std::min(fields.song_length, kXmOrderTableSize));
  song.restart_position = static_cast<int16_t>(
      fields.restart_position < song.song_length ? fields.restart_position : 0);
  song.channels = static_cast<int16_t>(fields.channels);
  song.instrument_count = static_cast<int16_t>(fields.instruments);
  return true;
}

// Pattern slots: every pattern the file holds, and every pattern the orders within the
// song length refer to (missing ones are played as empty).
int referenced_patterns(const XmSong& song) {
  int highest = -1;
  for (int i = 0; i < song.song_length; ++i) highest = std::max<int>(highest, song.orders[i]);
  return highest + 1;
}

bool read_body(XmReader& in, XmSong& song, const HeaderFields& fields, std::string& reason) {
  in.seek(kHeaderSizeOffset + static_cast<int64_t>(fields.header_size));
  song.pattern_count = std::max(referenced_patterns(song), fields.file_patterns);
  song.patterns.resize(static_cast<size_t>(song.pattern_count));
  if (!xm_load_patterns(in, song, fields.file_patterns, reason)) return false;
  song.instruments.resize(static_cast<size_t>(song.instrument_count));
  for (int i = 0; i < song.instrument_count; ++i) {
    if (!xm_load_instrument(in, song.instruments[static_cast<size_t>(i)], i, reason)) return false;
  }
  return true;
}

bool parse(XmReader& in, XmSong& song, std::string& reason) {
  if (!read_signature(in, reason)) return false;
  read_name(in, song);
  song.global_volume = 64;
  HeaderFields fields{};
  bool ok = read_header(in, song, fields, reason) && read_body(in, song, fields, reason);
  // The version is not checked (older layouts are read as the current one); say so
  // when such a file is refused.
  if (!ok && fields.version != 0 && fields.version < kCurrentVersion) {
    char hint[64];
    std::snprintf(hint, sizeof hint, " (format version 0x%04X, read as 0x%04X)", fields.version,
                  kCurrentVersion);
    reason += hint;
  }
  return ok;
}

}  // namespace

std::string xm_header_past_end(const std::string& header, uint32_t size) {
  return "file truncated in " + header + " (its size, " + std::to_string(size) +
         " bytes, runs past the end of the file)";
}

XmSong* xm_load(intptr_t name, std::string* reason) {
  std::string why;
  const ModuleFileIo& io = xm_file_io();
  XmStream stream = io.open ? io.open(name) : nullptr;
  if (stream == nullptr) {
    if (reason) *reason = io.open ? "cannot open the module" : "no file operations installed";
    return nullptr;
  }
  auto* song = new XmSong{};
  bool ok;
  {
    XmReader in(io, stream);
    ok = parse(in, *song, why);
  }
  io.close(stream);
  if (!ok) {
    xm_free(song);
    if (reason) *reason = why;
    return nullptr;
  }
  return song;
}

void xm_free(XmSong* song) {
  if (song == nullptr) return;
  // The audio thread must not mix a song that is gone.
  if (xm_is_playing(song)) xm_stop(song);
  delete song;
}

XmSong* xm_play_resource(int resource_id) {
  xm_set_file_io(res_stream_open, res_stream_close, res_stream_read, res_stream_seek, res_stream_tell);
  XmSong* song = xm_load(resource_id);
  xm_play(song);  // does nothing for none
  return song;
}
