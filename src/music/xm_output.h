// Playback through the wave-out device: a looping ring of 100 blocks of 884 frames
// (about 2 s), mixed ahead and refilled just behind the play cursor, and the song
// position of the blocks being heard.
//
// Threads: xm_play, xm_stop, xm_output_step and the queries belong to one thread (the
// director's). Paced by an audio thread (the default), that thread owns the mixing
// from xm_play on, and the queries read only what it publishes (the heard blocks and
// their records), without waiting. Paced by steps (capture, tests), no thread runs:
// the caller moves the clock the sink follows, then calls xm_output_step.
#pragma once
#include <cstdint>

#include "music/xm_block_ring.h"  // XmBlockPosition
#include "music/xm_song.h"

enum class XmPacing {
  kAudioThread,  // a thread polls the device every 5 ms and refills what it has played
  kCallerSteps,  // xm_output_step does one such poll and refill, on the caller's thread
};

// How the next xm_play moves playback on. Process-wide; kAudioThread by default.
void xm_output_set_pacing(XmPacing pacing);

// Stops whatever plays, mixes the first two seconds of `song`, starts the device and,
// with an audio thread as pacing, the thread. False when the song is none, no device
// opens or the system gives no thread (nothing plays then and the queries answer 0).
bool xm_play(XmSong* song);

// The same from order position `order` (0..song length - 1; false outside), reached by
// running the sequencer without mixing (xm_seek.h), so the song's tempo and volume there
// hold. `start_frame`, when given, receives where that position lies in the song, in
// frames at 44100 Hz. The heard blocks are numbered from 0 again.
bool xm_play_from(XmSong* song, int32_t order, int64_t* start_frame);

// The same from output frame `frame` of the song's first pass (in frames at 44100 Hz
// from its start): the order position under that frame is reached as xm_play_from does,
// and the frames from its start to `frame` are mixed and dropped, so the notes struck
// there sound on. False as xm_play; a frame beyond the pass plays from its end.
bool xm_play_from_frame(XmSong* song, int64_t frame);

// The same from song time `frame` (frames at 44100 Hz from the song's start), rounded
// down to a whole block: everything before is mixed and thrown away, so the song sounds
// there exactly as it would have, notes still ringing included. `start_frame` receives
// the block's start. False when the song is none or `frame` is negative.
bool xm_play_at(XmSong* song, int64_t frame, int64_t* start_frame);

// How the mix is heard: bit c of `muted_channels` mutes channel c, and the stereo
// separation in percent (XmPlayer). Process-wide and kept across xm_play; any thread.
// A change reaches the blocks not yet heard within a fifth of a second, not only those
// mixed from now on: those already mixed further ahead are mixed again.
void xm_output_set_mix(uint32_t muted_channels, int32_t stereo_percent);

// Pauses (true) or resumes (false) the device: the sound stops and so does its position,
// so the heard block, and everything timed by it, waits. Nothing is mixed while paused,
// since no block is finished. False when `song` is not the one playing or the sink cannot
// pause. A new xm_play starts unpaused.
bool xm_pause(const XmSong* song, bool paused);

// Ends the audio thread, then stops and releases the device and the buffers. False only
// when the song is none; calling it again is harmless.
bool xm_stop(XmSong* song);

// Paced by steps: asks the device how far it has played and refills every block it has
// finished, as the audio thread would. The device should not have moved on by more than
// the ring's two seconds since the last step. Does nothing otherwise or while stopped.
void xm_output_step();

// The order position and the row recorded for the block being heard, read from one
// record: the song's state at the end of that block's mixing. {0, 0} when the song is
// none or is not the one playing.
XmBlockPosition xm_get_position(const XmSong* song);
// The same record's order position, respectively row.
int32_t xm_get_order(const XmSong* song);
int32_t xm_get_row(const XmSong* song);

// How many heard blocks' records are kept for xm_get_heard_positions (about 10 s).
inline constexpr int32_t kXmHeardBlocksKept = 512;

// The records of every block heard from block number `*next` (counted from 0 at
// xm_play) up to the one being heard now, in the order they were heard, at most `max`
// (the newest are kept when more are waiting, as are those further back than
// kXmHeardBlocksKept). Moves `*next` past the last one returned and returns the count;
// 0 when nothing new was heard. A `*next` beyond the block being heard (playback
// restarted) starts again from block 0. When the song is not playing: one record
// {0, 0} and `*next` unchanged, as the single-position queries answer.
int32_t xm_get_heard_positions(const XmSong* song, uint64_t* next, XmBlockPosition* out, int32_t max);

// True while `song` is the one playing.
bool xm_is_playing(const XmSong* song);

// The ring block the device is playing, as last seen (0..99); 0 while stopped.
int32_t xm_heard_block();

// The sink that plays ("device", "silent", "offline", ...) or "closed".
const char* xm_output_name();

// The audio device lost and found (platform/wave_out.h): while it is lost the music
// plays on silently at the device's pace, and this asks for the default device again
// every few seconds; one that opens plays the music from where it has got to. Call it
// often (each frame) from the thread that plays the music; it costs nothing otherwise.
void xm_output_watch();
// True while the device is lost and the music goes on silently.
bool xm_output_lost();
