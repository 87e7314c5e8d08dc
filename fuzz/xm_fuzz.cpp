// libFuzzer target: loads a module from the input bytes and, when it loads, plays a few
// thousand ticks. Built with clang and AddressSanitizer/UBSan (KELVARON_FUZZ).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "music/xm_file_io.h"
#include "music/xm_load.h"
#include "music/xm_player.h"

namespace {

constexpr int kTicks = 3000;

// Values the mixer relies on; a failure aborts so that libFuzzer keeps the input.
void check_voices(const XmPlayer& p) {
  for (const XmVoice& v : p.voices) {
    if (v.sample == nullptr) continue;
    if (v.panning < 0 || v.panning > 255) __builtin_trap();
    if (v.sample->loop_start + v.sample->loop_length > v.sample->length) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x7FFFFFFF) return 0;
  xm_set_file_io(mem_stream_open, res_stream_close, res_stream_read, res_stream_seek,
                 res_stream_tell);
  ResourceStream view{static_cast<int32_t>(size), 0, data};
  XmSong* song = xm_load(reinterpret_cast<intptr_t>(&view));
  if (song == nullptr) return 0;
  auto player = std::make_unique<XmPlayer>();
  xm_player_start(player.get(), song);
  for (int i = 0; i < kTicks; ++i) {
    xm_tick(player.get());
    check_voices(*player);
  }
  xm_free(song);
  return 0;
}
