// Pattern headers and packed cells.
#include <algorithm>  // std::min
#include <cstdint>
#include <vector>

#include "music/xm_load_internal.h"

namespace {

constexpr int kMissingPatternRows = 64;
constexpr uint8_t kFileKeyOff = 97;

// A pattern's packed data, read whole: cells are taken from it alone, so that data
// shorter or longer than the rows need leaves the next pattern where the file puts it.
// Past the data (a short pattern, or a file that ends early) every byte reads as 0.
class PackedData {
 public:
  PackedData(XmReader& in, int size) : bytes_(static_cast<size_t>(std::min<int64_t>(size, in.remaining()))) {
    in.read(bytes_.data(), static_cast<int32_t>(bytes_.size()));
  }
  bool at_end() const { return next_ >= bytes_.size(); }
  uint8_t u8() { return next_ < bytes_.size() ? bytes_[next_++] : 0; }

 private:
  std::vector<uint8_t> bytes_;
  size_t next_ = 0;
};

// One packed cell: a mask byte (bit 7 set) naming the fields that follow, or a note
// followed by all four other fields.
XmNote read_cell(PackedData& in) {
  XmNote cell{};
  uint8_t b = in.u8();
  if (b & 0x80) {
    if (b & 0x01) cell.note = in.u8();
    if (b & 0x02) cell.instrument = in.u8();
    if (b & 0x04) cell.volume = in.u8();
    if (b & 0x08) cell.effect = in.u8();
    if (b & 0x10) cell.parameter = in.u8();
  } else {
    cell.note = b;
    cell.instrument = in.u8();
    cell.volume = in.u8();
    cell.effect = in.u8();
    cell.parameter = in.u8();
  }
  if (cell.note == kFileKeyOff) cell.note = kXmKeyOff;
  if (cell.instrument > kXmMaxInstruments) cell.instrument = 0;
  return cell;
}

void empty_pattern(XmPattern& p, int rows, int channels) {
  p.rows = rows;
  p.cells.assign(static_cast<size_t>(rows) * channels, XmNote{});
}

enum class PatternRead { Ok, FileEnded, Refused };

PatternRead read_pattern(XmReader& in, XmPattern& p, int channels, int index, std::string& reason) {
  in.clear_short_read();
  in.skip(5);  // header length (always taken as 9) and packing type
  int rows = in.u16();
  int packed_size = in.u16();
  if (in.short_read()) return PatternRead::FileEnded;
  if (rows > kXmMaxRows) {
    reason = "pattern " + std::to_string(index) + " has " + std::to_string(rows) + " rows (at most 256)";
    return PatternRead::Refused;
  }
  // A pattern without rows cannot be played; it stands as an empty one of the default
  // length, like a pattern the file does not hold.
  if (rows == 0) {
    empty_pattern(p, kMissingPatternRows, channels);
    in.skip(packed_size);
    return PatternRead::Ok;
  }
  empty_pattern(p, rows, channels);
  // Cells the data does not reach (it ends early, or the file does) stay empty; data
  // beyond the rows is skipped.
  PackedData data(in, packed_size);
  for (XmNote& cell : p.cells) {
    if (data.at_end()) break;
    cell = read_cell(data);
  }
  return PatternRead::Ok;
}

}  // namespace

// A file that ends inside the patterns keeps the patterns it holds; the ones it lost
// are empty, like patterns the file never had.
bool xm_load_patterns(XmReader& in, XmSong& song, int file_patterns, std::string& reason) {
  int read = 0;
  for (; read < file_patterns; ++read) {
    PatternRead r = read_pattern(in, song.patterns[static_cast<size_t>(read)], song.channels, read, reason);
    if (r == PatternRead::Refused) return false;
    if (r == PatternRead::FileEnded) break;
  }
  for (int i = read; i < song.pattern_count; ++i)
    empty_pattern(song.patterns[static_cast<size_t>(i)], kMissingPatternRows, song.channels);
  return true;
}
