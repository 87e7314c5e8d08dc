// The filling side of playback: the player, the PCM ring the device loops over, the
// block being mixed and one position record per ring block. Ticks fall on exact frames
// of the output stream, wherever the block boundaries lie.
#pragma once
#include <atomic>
#include <cstdint>

#include "music/xm_mixer.h"
#include "music/xm_player.h"

// Where the song was when a block had been mixed.
struct XmBlockPosition {
  uint8_t order;
  uint8_t row;
};

// The records are the only part another thread reads; each is written as one unit.
struct XmBlockRing {
  XmPlayer player;
  int16_t pcm[kXmRingFrames * 2];
  alignas(16) float mix[kXmBlockFrames * 2];
  std::atomic<uint16_t> positions[kXmRingBlocks];
  int32_t mix_index;  // the block filled next
};

// Starts `song` from its beginning: player state, ring and records zeroed, block 0 next.
void xm_ring_start(XmBlockRing* ring, XmSong* song);

// Runs the player over `frames` frames: the ticks that fall into them, and between ticks
// `mix(context, offset, count)` for each stretch of frames from `offset`. A block filler
// mixes each stretch as it likes (the whole mix, or each channel apart).
using XmMixStretch = void (*)(void* context, XmPlayer* player, int32_t offset, int32_t count);
void xm_run_frames(XmPlayer* player, int32_t frames, XmMixStretch mix, void* context);

// Mixes the block at the mix index: runs the ticks that fall into it, records the song's
// position at its end, converts it into the PCM ring and moves the index on (wrapping).
void xm_fill_block(XmBlockRing* ring);

// Runs `frames` frames of the song as the filler would, mixing them into the block
// buffer and keeping nothing: the voices sound at the end as they would have had the
// frames been played. The ring, its records and the mix index stay as they were.
void xm_ring_skip(XmBlockRing* ring, int64_t frames);

// The record of ring block `block` (0..kXmRingBlocks-1); any thread may ask.
XmBlockPosition xm_block_position(const XmBlockRing& ring, int32_t block);
