// libFuzzer target: loads a module from the input bytes (a refusal must say why) and,
// when it loads, plays a few hundred ticks and mixes some of them, then goes on with
// what the players built on the loader do: seeks to hostile positions and times, play
// from an order position, pause, previous and next at the song's ends, stop and restart
// (xm_fuzz_seek.cpp, xm_fuzz_output.cpp). Built with clang under libFuzzer
// (KELVARON_FUZZ); the replay driver runs the same function over saved inputs in any
// build.
//
// Each input is kept cheap (bounded size, ticks and mixed frames, a budget of song time
// for the walks) so that a run gets through thousands of inputs a second; larger files
// only repeat what small ones reach.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "music/xm_file_io.h"
#include "music/xm_load.h"
#include "music/xm_mixer.h"
#include "xm_fuzz.h"

namespace {

constexpr size_t kMaxInput = 64 * 1024;
constexpr int kTicks = 200;  // 33 rows at speed 6
// Ticks after which one block is mixed: the first notes, and voices started later.
constexpr int kMixAfter[] = {1, 7, 60, 199};
// 5 ms each: enough frames to cross loop ends and ramps of short samples.
constexpr int kMixFrames = 220;

// FNV-1a over the input: which inputs also drive the output stage.
uint32_t input_hash(const uint8_t* data, size_t size) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
  return h;
}

void play(XmPlayer& p) {
  size_t next_mix = 0;
  for (int i = 0; i < kTicks; ++i) {
    xm_tick(&p);
    fuzz_check_voices(p);
    if (next_mix < std::size(kMixAfter) && i == kMixAfter[next_mix]) {
      fuzz_mix_block(p);
      ++next_mix;
    }
  }
}

}  // namespace

void fuzz_check_voices(const XmPlayer& p) {
  for (const XmVoice& v : p.voices) {
    if (v.sample == nullptr) continue;
    fuzz_check(v.panning >= 0 && v.panning <= 255);
    fuzz_check(v.sample->loop_start + v.sample->loop_length <= v.sample->length);
  }
}

void fuzz_mix_block(XmPlayer& p) {
  static auto block = std::make_unique<float[]>(2 * kMixFrames);
  for (int i = 0; i < 2 * kMixFrames; ++i) block[i] = 0.0f;
  xm_mix(&p, block.get(), kMixFrames);
  for (int i = 0; i < 2 * kMixFrames; ++i) fuzz_check(std::isfinite(block[i]));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  xm_set_file_io(mem_stream_open, res_stream_close, res_stream_read, res_stream_seek, res_stream_tell);
  ResourceStream view{static_cast<int32_t>(size), 0, data};
  static std::string reason;
  reason.clear();
  XmSong* song = xm_load(reinterpret_cast<intptr_t>(&view), &reason);
  if (song == nullptr) {
    fuzz_check(!reason.empty());  // a refused module says why
    return 0;
  }
  static auto player = std::make_unique<XmPlayer>();
  xm_player_start(player.get(), song);
  play(*player);
  static FuzzPass pass;
  fuzz_walk_pass(song, &pass);
  fuzz_seeks(song, player.get(), pass);
  if (input_hash(data, size) % kFuzzOutputShare == 0) fuzz_output(song, pass);
  xm_free(song);
  return 0;
}
