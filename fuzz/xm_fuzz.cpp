// libFuzzer target: loads a module from the input bytes and, when it loads, plays a few
// hundred ticks and mixes some of them, so the loader, the sequencer and the mixer's
// reads are all fuzzed. Built with clang and AddressSanitizer/UBSan (KELVARON_FUZZ).
//
// Each input is kept cheap (bounded size, ticks and mixed frames) so that a run gets
// through thousands of inputs a second; larger files only repeat what small ones reach.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "music/xm_file_io.h"
#include "music/xm_load.h"
#include "music/xm_mixer.h"
#include "music/xm_player.h"

namespace {

constexpr size_t kMaxInput = 64 * 1024;
constexpr int kTicks = 200;  // 33 rows at speed 6
// Ticks after which one block is mixed: the first notes, and voices started later.
constexpr int kMixAfter[] = {1, 7, 60, 199};
// 5 ms each: enough frames to cross loop ends and ramps of short samples.
constexpr int kMixFrames = 220;

// Values the mixer relies on; a failure aborts so that libFuzzer keeps the input.
void check_voices(const XmPlayer& p) {
  for (const XmVoice& v : p.voices) {
    if (v.sample == nullptr) continue;
    if (v.panning < 0 || v.panning > 255) __builtin_trap();
    if (v.sample->loop_start + v.sample->loop_length > v.sample->length) __builtin_trap();
  }
}

void mix_block(XmPlayer& p, float* block) {
  for (int i = 0; i < 2 * kMixFrames; ++i) block[i] = 0.0f;
  xm_mix(&p, block, kMixFrames);
  for (int i = 0; i < 2 * kMixFrames; ++i)
    if (!std::isfinite(block[i])) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  xm_set_file_io(mem_stream_open, res_stream_close, res_stream_read, res_stream_seek, res_stream_tell);
  ResourceStream view{static_cast<int32_t>(size), 0, data};
  XmSong* song = xm_load(reinterpret_cast<intptr_t>(&view));
  if (song == nullptr) return 0;
  static auto player = std::make_unique<XmPlayer>();
  static auto block = std::make_unique<float[]>(2 * kMixFrames);
  xm_player_start(player.get(), song);
  size_t next_mix = 0;
  for (int i = 0; i < kTicks; ++i) {
    xm_tick(player.get());
    check_voices(*player);
    if (next_mix < std::size(kMixAfter) && i == kMixAfter[next_mix]) {
      mix_block(*player, block.get());
      ++next_mix;
    }
  }
  xm_free(song);
  return 0;
}
