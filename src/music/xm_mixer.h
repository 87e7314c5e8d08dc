// The software mixer: renders the voices of an XmPlayer into 16-bit stereo PCM at
// 44100 Hz, one block at a time, with linear interpolation, click-free gain ramps and
// loops. Everything here runs on the thread that fills blocks.
#pragma once
#include <cstdint>

#include "music/xm_player.h"

// 20 ms of output rounded up to a multiple of 4 frames: 884.
inline constexpr int32_t kXmBlockFrames = (kXmOutputRate * 20 / 1000 + 3) / 4 * 4;
// The ring holds twice the buffer length of 1000 ms: 100 blocks, about 2 s.
inline constexpr int32_t kXmBufferMs = 1000;
inline constexpr int32_t kXmRingBlocks = 2 * (kXmBufferMs / 20);
inline constexpr int32_t kXmRingFrames = kXmRingBlocks * kXmBlockFrames;
// Gain changes are spread over this many frames (about 3 ms).
inline constexpr int32_t kXmRampFrames = kXmOutputRate * 128 / 44100;

// Adds `count` frames of every active voice into the interleaved stereo floats at
// `destination` (left first). The voices of muted channels move on as if heard, but add
// nothing. A count of 0 or less does nothing.
void xm_mix(XmPlayer* player, float* destination, int32_t count);

// The same for the two voices of channel `channel` alone (voices c and c + 32), muted or
// not: a channel's share of the mix. Mixing every channel this way leaves each voice
// where xm_mix would.
void xm_mix_channel(XmPlayer* player, int32_t channel, float* destination, int32_t count);

// Widens or narrows the stereo image of `frames` interleaved frames: the side (L - R)/2
// is scaled by percent/100 around the middle (L + R)/2. 0 is mono, 100 leaves the frames
// exactly as they are, 200 doubles the side.
void xm_apply_stereo(float* frames, int32_t count, int32_t percent);

// Rounds each of frames x 2 floats to the nearest integer (ties to even) and clips it
// to 16 bits. Frames of 0 or less, or a missing pointer, do nothing.
void xm_float_to_pcm16(int16_t* destination, const float* source, int32_t frames);
