// Playback through the wave-out device: a looping ring of 100 blocks of 884 frames
// (about 2 s), mixed ahead and refilled by an audio thread just behind the play cursor,
// and the song position of the block being heard.
//
// Threads: xm_play, xm_stop and the queries belong to one thread (the director's). The
// audio thread, started by xm_play, owns the mixing from then on; the queries read only
// what it publishes (the heard block and the per-block records), without waiting.
#pragma once
#include <cstdint>

#include "music/xm_song.h"

// Stops whatever plays, mixes the first two seconds of `song`, starts the device and the
// audio thread. False when the song is none or no device opens (nothing plays then and
// the queries answer 0).
bool xm_play(XmSong* song);

// Ends the audio thread, then stops and releases the device and the buffers. False only
// when the song is none; calling it again is harmless.
bool xm_stop(XmSong* song);

// The order position and the row recorded for the block being heard: the song's state
// at the end of that block's mixing. 0 when the song is none or is not the one playing.
int32_t xm_get_order(const XmSong* song);
int32_t xm_get_row(const XmSong* song);

// True while `song` is the one playing.
bool xm_is_playing(const XmSong* song);

// The ring block the device is playing, as the audio thread last saw it (0..99); 0
// while stopped. Lets a caller that drives the clock (capture, tests) wait for the
// audio thread to catch up.
int32_t xm_heard_block();

// The sink that plays ("device", "silent", "offline", ...) or "closed".
const char* xm_output_name();
