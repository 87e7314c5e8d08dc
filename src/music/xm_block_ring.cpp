// The block filler: ticks fall on exact frames of the output stream, wherever the block
// boundaries lie, because the frames left in the current tick carry from block to block.
#include <algorithm>  // std::min, std::fill
#include <cstring>    // memset

#include "music/xm_block_ring.h"

namespace {

// Order and row are each cut to 8 bits, order in the high byte: order 3, row 17 packs to 0x0311.
uint16_t pack(int32_t order, int32_t row) {
  return static_cast<uint16_t>((static_cast<uint8_t>(order) << 8) | static_cast<uint8_t>(row));
}

}  // namespace

void xm_ring_start(XmBlockRing* ring, XmSong* song) {
  xm_player_start(&ring->player, song);
  std::memset(ring->pcm, 0, sizeof ring->pcm);
  for (auto& p : ring->positions) p.store(0, std::memory_order_relaxed);
  ring->mix_index = 0;
}

// Frames are mixed in runs that end at tick boundaries, and samples_left carries the rest of a
// tick into the next call. With 882 samples a tick, a 512-frame block and 300 left, it mixes 300,
// ticks, then mixes 212, leaving 670.
void xm_run_frames(XmPlayer* p, int32_t frames, XmMixStretch mix, void* context) {
  int32_t done = 0;
  int32_t left = p->state.samples_left;
  while (done < frames) {
    if (left <= 0) {
      xm_tick(p);
      left = std::max(1, p->state.samples_per_tick);  // read after the tick: F applies at once
    }
    int32_t n = std::min(left, frames - done);
    mix(context, p, done, n);
    done += n;
    left -= n;
  }
  p->state.samples_left = left;
}

void xm_fill_block(XmBlockRing* ring) {
  XmPlayer& p = ring->player;
  std::fill(std::begin(ring->mix), std::end(ring->mix), 0.0f);
  // The callback is given the stereo buffer advanced by two floats for each frame already mixed.
  xm_run_frames(&p, kXmBlockFrames, [](void* mix, XmPlayer* player, int32_t offset, int32_t count) {
    xm_mix(player, static_cast<float*>(mix) + 2 * offset, count);
  }, ring->mix);
  // The slot holds the order and row the player stands at when the block ends. It is published
  // with release, to pair with the acquire load in xm_block_position.
  ring->positions[ring->mix_index].store(pack(p.state.order, p.state.row), std::memory_order_release);
  xm_apply_stereo(ring->mix, kXmBlockFrames, p.stereo_percent);
  // The PCM goes into this block's slot of the ring, at two samples a frame; the index then wraps
  // at kXmRingBlocks.
  xm_float_to_pcm16(ring->pcm + 2 * ring->mix_index * kXmBlockFrames, ring->mix, kXmBlockFrames);
  ring->mix_index = (ring->mix_index + 1) % kXmRingBlocks;
}

// Moves the player on by frames with the same tick carry as xm_run_frames. Steps are capped at
// kXmBlockFrames, the length xm_fill_block mixes into ring->mix. Neither pcm nor positions is
// touched.
void xm_ring_skip(XmBlockRing* ring, int64_t frames) {
  XmPlayer& p = ring->player;
  int32_t left = p.state.samples_left;
  while (frames > 0) {
    if (left <= 0) {
      xm_tick(&p);
      left = std::max(1, p.state.samples_per_tick);
    }
    const auto n = static_cast<int32_t>(std::min<int64_t>({left, kXmBlockFrames, frames}));
    std::fill(ring->mix, ring->mix + 2 * n, 0.0f);
    xm_mix(&p, ring->mix, n);
    frames -= n;
    left -= n;
  }
  p.state.samples_left = left;
}

// block must be a valid ring index. The high byte comes back as the order and the low byte as the
// row.
XmBlockPosition xm_block_position(const XmBlockRing& ring, int32_t block) {
  uint16_t v = ring.positions[block].load(std::memory_order_acquire);
  return {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v & 0xFF)};
}
