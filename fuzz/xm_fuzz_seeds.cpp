// Writes the fuzzer's seed modules into a folder: small modules built the way the loader
// tests build theirs, each reaching a different part of the player (every effect, every
// volume column command, envelopes, loops of both kinds, 16-bit data, both frequency
// tables). Usage: xm_fuzz_seeds DIR
#include <cstdio>
#include <string>
#include <vector>

#include "xm_test_file.h"

namespace {

SampleFile sample(uint8_t type, uint32_t frames, uint32_t loop_start, uint32_t loop_length) {
  int width = (type & 0x10) ? 2 : 1;
  SampleFile s;
  s.type = type;
  s.length = frames * width;
  s.loop_start = loop_start * width;
  s.loop_length = loop_length * width;
  s.relative_note = 0;
  for (uint32_t k = 0; k < s.length; ++k) s.data.push_back(static_cast<uint8_t>(k % 7 == 0 ? 40 : 251));
  return s;
}

// Three instruments: a forward loop, a ping-pong loop in 16 bits, a one-shot.
void instruments(XmFile& f) {
  f.instrument({sample(0x01, 64, 16, 32)});
  f.instrument({sample(0x12, 48, 8, 24)});
  f.instrument({sample(0x00, 40, 0, 0)});
}

// One pattern of `rows` rows and 4 channels from unpacked cells (note, instrument,
// volume, effect, parameter), then the instruments.
std::vector<uint8_t> module(const std::vector<std::vector<uint8_t>>& cells, int rows, bool linear) {
  XmFile f(4, {0, 0}, 1, 3);
  if (!linear) f.bytes[74] = 0;
  std::vector<uint8_t> packed;
  for (int i = 0; i < rows * 4; ++i) {
    const std::vector<uint8_t>& c = cells[static_cast<size_t>(i) % cells.size()];
    packed.insert(packed.end(), c.begin(), c.end());
  }
  f.pattern(rows, packed);
  instruments(f);
  return f.bytes;
}

bool write(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  return std::fclose(out) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: xm_fuzz_seeds DIR\n");
    return 2;
  }
  std::string dir = argv[1];
  std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
  // Every effect number with a few parameters, on notes of every instrument.
  for (int effect = 0; effect < 36; ++effect) {
    std::vector<std::vector<uint8_t>> cells;
    for (uint8_t param : {0x00, 0x01, 0x37, 0xF2, 0x9C}) {
      uint8_t ins = static_cast<uint8_t>(1 + cells.size() % 3);
      cells.push_back({static_cast<uint8_t>(37 + cells.size()), ins, 0, static_cast<uint8_t>(effect), param});
      cells.push_back({0, 0, 0, static_cast<uint8_t>(effect), param});
      cells.push_back({97, 0, 0, static_cast<uint8_t>(effect), 0});
    }
    seeds.push_back({"effect-" + std::to_string(effect), module(cells, 8, effect % 2 == 0)});
  }
  // Every volume column command with a note on every fourth row.
  std::vector<std::vector<uint8_t>> volumes;
  for (int v = 0x10; v < 0x100; v += 0x0B)
    volumes.push_back({static_cast<uint8_t>(v % 4 == 0 ? 49 : 0), 1, static_cast<uint8_t>(v), 0, 0});
  seeds.push_back({"volume-column", module(volumes, 16, true)});
  // Envelopes with sustain and loop, and an automatic vibrato.
  XmFile env(2, {0}, 1, 1);
  env.pattern(4, {49, 1, 0, 0, 0, 0x80, 0x80, 0x80, 97, 0, 0, 0, 0, 0x80, 0x80, 0x80});
  env.instrument({sample(0x01, 64, 0, 64)});
  size_t body = env.bytes.size() - 40 - 64 - 263 + 29;
  auto put16 = [&](size_t at, uint16_t v) { env.bytes[at] = v & 0xFF, env.bytes[at + 1] = v >> 8; };
  size_t points = body + 4 + 96;
  for (int i = 0; i < 4; ++i) {
    put16(points + 4 * i, static_cast<uint16_t>(i * 4)),
        put16(points + 4 * i + 2, static_cast<uint16_t>(64 - i * 16));
    put16(points + 48 + 4 * i, static_cast<uint16_t>(i * 3)),
        put16(points + 48 + 4 * i + 2, static_cast<uint16_t>(i * 20));
  }
  size_t params = points + 96;
  const uint8_t counts[] = {4, 4, 1, 1, 3, 2, 0, 3, 7, 7, 1, 8, 4, 9, 0x20, 0};
  for (size_t i = 0; i < sizeof counts; ++i) env.bytes[params + i] = counts[i];
  seeds.push_back({"envelopes", env.bytes});
  for (const auto& [name, bytes] : seeds) {
    if (!write(dir + "/" + name + ".xm", bytes)) {
      std::fprintf(stderr, "xm_fuzz_seeds: cannot write %s/%s.xm\n", dir.c_str(), name.c_str());
      return 1;
    }
  }
  return 0;
}
