// Instrument headers, sample headers and delta-coded sample data.
#include <algorithm>  // std::min

#include "music/xm_load_internal.h"
#include "music/xm_mix_voice.h"  // xm_copy_short_loop

namespace {

constexpr int kGuardFrames = 8;
constexpr uint8_t kTypeForward = 0x01;
constexpr uint8_t kTypePingPong = 0x02;
constexpr uint8_t kType16Bit = 0x10;
constexpr uint32_t kLargestHeader = 263;  // every field and the reserved bytes

std::string instrument_name(int index) { return "instrument " + std::to_string(index + 1); }

void read_points(XmReader& in, XmEnvelope& env) {
  for (XmEnvelopePoint& p : env.points) {
    p.x = in.u16();
    p.y = in.u16();
  }
}

// Keeps an envelope inside its 12 points and its values inside 0..64, so that stepping
// it never reads past the points or leaves the volume range.
void sanitize_envelope(XmEnvelope& env) {
  if (env.count < 2) env.type = 0;
  env.count = std::min<uint8_t>(env.count, kXmEnvelopePoints);
  for (XmEnvelopePoint& p : env.points) p.y = std::min<uint16_t>(p.y, 64);
  if (env.sustain >= env.count) env.type &= static_cast<uint8_t>(~kXmEnvelopeSustain);
  if (env.loop_end >= env.count || env.loop_start > env.loop_end)
    env.type &= static_cast<uint8_t>(~kXmEnvelopeLoop);
}

void read_instrument_body(XmReader& in, XmInstrument& ins) {
  in.skip(4);  // sample header size: always taken as 40
  in.read(ins.note_sample, kXmNoteCount);
  read_points(in, ins.volume_envelope);
  read_points(in, ins.panning_envelope);
  ins.volume_envelope.count = in.u8();
  ins.panning_envelope.count = in.u8();
  ins.volume_envelope.sustain = in.u8();
  ins.volume_envelope.loop_start = in.u8();
  ins.volume_envelope.loop_end = in.u8();
  ins.panning_envelope.sustain = in.u8();
  ins.panning_envelope.loop_start = in.u8();
  ins.panning_envelope.loop_end = in.u8();
  ins.volume_envelope.type = in.u8();
  ins.panning_envelope.type = in.u8();
  ins.vibrato_type = in.u8();
  ins.vibrato_sweep = in.u8();
  ins.vibrato_depth = in.u8();
  ins.vibrato_rate = in.u8();
  ins.fadeout = static_cast<uint16_t>(in.u16() * 2);
  sanitize_envelope(ins.volume_envelope);
  sanitize_envelope(ins.panning_envelope);
}

struct SampleHeader {
  uint32_t byte_length;
  uint32_t loop_start;   // bytes
  uint32_t loop_length;  // bytes
  uint8_t type;
};

// Loop fields in frames: no loop covers the whole sample; a loop is kept inside the
// sample, since playback stops or turns at loop start + loop length.
void derive_loop(XmSample& s, uint32_t loop_start, uint32_t loop_length, uint8_t type) {
  s.loop_kind = (type & kTypePingPong)  ? XmLoopKind::PingPong
                : (type & kTypeForward) ? XmLoopKind::Forward
                                        : XmLoopKind::None;
  s.loop_start = std::min(loop_start, s.length);
  s.loop_length = std::min(loop_length, s.length - s.loop_start);
  if (s.loop_kind == XmLoopKind::None || s.loop_length == 0) {
    s.loop_kind = XmLoopKind::None;
    s.loop_start = 0;
    s.loop_length = s.length;
  }
}

SampleHeader read_sample_header(XmReader& in, XmSample& s) {
  SampleHeader h{};
  h.byte_length = in.u32();
  h.loop_start = in.u32();
  h.loop_length = in.u32();
  s.volume = in.u8();
  s.finetune = static_cast<int8_t>(in.u8());
  h.type = in.u8();
  s.panning = in.u8();
  s.relative_note = static_cast<int8_t>(in.u8());
  in.skip(23);  // reserved byte and name
  return h;
}

bool sixteen_bit(const SampleHeader& h) { return (h.type & kType16Bit) != 0; }

// Length and loop in frames from the bytes the sample gets.
void derive_frames(XmSample& s, const SampleHeader& h, uint32_t bytes) {
  int shift = sixteen_bit(h) ? 1 : 0;
  s.length = bytes >> shift;
  derive_loop(s, h.loop_start >> shift, h.loop_length >> shift, h.type);
}

void write_guard_frame(XmSample& s) {
  uint32_t end = s.loop_start + s.loop_length;
  if (s.loop_kind == XmLoopKind::Forward) s.data[end] = s.data[s.loop_start];
  if (s.loop_kind == XmLoopKind::PingPong) s.data[end] = s.data[end - 1];
}

// Reads the delta-coded data: `bytes` of them, which may be fewer than the header's
// count when the file ends early. A 16-bit sample with an odd byte count keeps its whole
// byte count in the file (the last byte is dropped), so the next sample starts where the
// file says it does.
void read_sample_data(XmReader& in, XmSample& s, const SampleHeader& h, uint32_t bytes) {
  if (s.length == 0) {
    in.skip(bytes);
    return;
  }
  s.data.assign(s.length + kGuardFrames, 0);
  std::vector<unsigned char> raw(bytes);
  in.read(raw.data(), static_cast<int32_t>(bytes));
  bool sixteen = sixteen_bit(h);
  uint16_t sum = 0;
  for (uint32_t k = 0; k < s.length; ++k) {
    uint16_t delta = sixteen ? static_cast<uint16_t>(raw[2 * k] | raw[2 * k + 1] << 8)
                             : static_cast<uint16_t>(raw[k] << 8);
    sum = static_cast<uint16_t>(sum + delta);
    s.data[k] = static_cast<int16_t>(sum);
  }
  write_guard_frame(s);
  xm_copy_short_loop(s);
}

// Sample headers, then the data. A file that ends early keeps the samples whose headers
// it holds, each cut to the bytes still there; every allocation is bounded by them.
void read_samples(XmReader& in, XmInstrument& ins) {
  int whole_headers = static_cast<int>(std::min<int64_t>(ins.sample_count, in.remaining() / 40));
  ins.sample_count = whole_headers;
  ins.sample_store.resize(static_cast<size_t>(whole_headers));
  SampleHeader headers[kXmMaxSamplesPerInstrument];
  for (int i = 0; i < whole_headers; ++i)
    headers[i] = read_sample_header(in, ins.sample_store[static_cast<size_t>(i)]);
  for (int i = 0; i < whole_headers; ++i) {
    XmSample& s = ins.sample_store[static_cast<size_t>(i)];
    uint32_t bytes = static_cast<uint32_t>(std::min<int64_t>(headers[i].byte_length, in.remaining()));
    derive_frames(s, headers[i], bytes);
    ins.samples[i] = &s;
    read_sample_data(in, s, headers[i], bytes);
  }
}

// A header larger than trackers write, running past the end of the file: the file was
// cut there or the size is wrong, and the size would lose everything after it (the rest
// of this instrument and the instruments that follow). A header of the usual size that
// the file ends inside is a cut file, which keeps what it holds.
bool size_is_wrong(const XmReader& in, int64_t start, uint32_t header_size) {
  return header_size > kLargestHeader && start + static_cast<int64_t>(header_size) > in.size();
}

}  // namespace

bool xm_load_instrument(XmReader& in, XmInstrument& ins, int index, std::string& reason) {
  for (XmSample*& s : ins.samples) s = xm_empty_sample();
  int64_t start = in.position();
  in.clear_short_read();
  uint32_t header_size = in.u32();
  in.skip(23);  // name and type
  int count = in.u16();
  // An instrument the file lost before its sample count stays empty.
  if (in.short_read()) return true;
  if (count > kXmMaxSamplesPerInstrument) {
    reason = instrument_name(index) + " has " + std::to_string(count) + " samples (at most 16)";
    return false;
  }
  ins.sample_count = count;
  if (count > 0) read_instrument_body(in, ins);
  if (size_is_wrong(in, start, header_size)) {
    reason = xm_header_past_end("the header of " + instrument_name(index), header_size);
    return false;
  }
  in.seek(start + header_size);
  if (count > 0) read_samples(in, ins);
  return true;
}
