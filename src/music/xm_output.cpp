// The audio thread and the process-wide output state.
//
// The thread wakes every 5 ms, asks the device how far it has played and refills every
// block it has finished with new music. It moves the heard-block index on before it
// refills the block just played, so a query never reads the record being rewritten. All
// that crosses threads is atomic: the stop request, the heard-block index and the
// per-block records (release on write, acquire on read). The ring itself is written by
// one thread at a time: xm_play prefills it before the thread exists, the thread refills
// it, and xm_stop releases it only after the thread has ended.
#include "music/xm_output.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "music/xm_block_ring.h"
#include "platform/thread_priority.h"
#include "platform/wave_out.h"

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(5);
constexpr int32_t kFrameBytes = 4;  // two 16-bit samples

struct XmOutput;
void shut_down(XmOutput& out);

struct XmOutput {
  // A program that ends without xm_stop must not leave the thread running.
  ~XmOutput() { shut_down(*this); }

  XmSong* song = nullptr;
  std::unique_ptr<XmBlockRing> ring;
  WaveOut device;
  std::thread thread;
  std::atomic<bool> stop_request{false};
  std::atomic<int32_t> heard_block{0};
};

void shut_down(XmOutput& out) {
  out.stop_request.store(true, std::memory_order_release);
  if (out.thread.joinable()) out.thread.join();
  wave_out_reset(&out.device);
  wave_out_close(&out.device);
  out.ring.reset();
  out.song = nullptr;
  out.heard_block.store(0, std::memory_order_release);
}

XmOutput g_out;

int32_t playing_block(uint64_t bytes_played) {
  uint64_t ring_frame = bytes_played / kFrameBytes % kXmRingFrames;
  return static_cast<int32_t>(ring_frame / kXmBlockFrames);
}

void refill_played_blocks(XmOutput& out) {
  int32_t playing = playing_block(wave_out_position(&out.device));
  while (out.ring->mix_index != playing) {
    int32_t heard = out.heard_block.load(std::memory_order_relaxed);
    out.heard_block.store((heard + 1) % kXmRingBlocks, std::memory_order_release);
    xm_fill_block(out.ring.get());
  }
}

void xm_audio_thread() {
  while (!g_out.stop_request.load(std::memory_order_acquire)) {
    refill_played_blocks(g_out);
    std::this_thread::sleep_for(kPollInterval);
  }
}

XmBlockPosition heard_position() {
  return xm_block_position(*g_out.ring, g_out.heard_block.load(std::memory_order_acquire));
}

}  // namespace

bool xm_play(XmSong* song) {
  if (song == nullptr) return false;
  xm_stop(song);
  WaveFormat format{kXmOutputRate, 2, 16};
  if (!wave_out_open(&g_out.device, format)) return false;
  // Value-initialised: the ring and the records start at zero.
  g_out.ring = std::make_unique<XmBlockRing>();
  xm_ring_start(g_out.ring.get(), song);
  g_out.song = song;
  // The first two seconds are mixed before the device starts; the mix index is back at 0.
  for (int32_t i = 0; i < kXmRingBlocks; ++i) xm_fill_block(g_out.ring.get());
  wave_out_start(&g_out.device, g_out.ring->pcm, sizeof g_out.ring->pcm);
  g_out.stop_request.store(false, std::memory_order_release);
  g_out.thread = std::thread(xm_audio_thread);
  raise_thread_priority(g_out.thread);
  return true;
}

bool xm_stop(XmSong* song) {
  if (song == nullptr) return false;
  shut_down(g_out);
  return true;
}

int32_t xm_get_order(const XmSong* song) { return xm_is_playing(song) ? heard_position().order : 0; }

int32_t xm_get_row(const XmSong* song) { return xm_is_playing(song) ? heard_position().row : 0; }

bool xm_is_playing(const XmSong* song) {
  return song != nullptr && song == g_out.song && g_out.ring != nullptr;
}

int32_t xm_heard_block() { return g_out.heard_block.load(std::memory_order_acquire); }

const char* xm_output_name() { return wave_out_name(&g_out.device); }
