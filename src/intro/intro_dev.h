// The director in the demo maker's mode: the state of any moment rebuilt without
// playing up to it, a frame that can be drawn again and again, the cues the music
// fires. Main thread, GL context current, after intro_init.
#pragma once
#include <cstdint>
#include <vector>

#include "scene/triggers.h"

// One scene event the music fired: what, at which demo time, on which heard row.
struct IntroCue {
  SceneEvent event;
  float time;
  uint8_t order;
  uint8_t row;
};
inline constexpr int32_t kCueCapacity = 8192;

// "shafts", "orbits", "sun", "pulse".
const char* cue_name(SceneEvent event);

// Keeps the state the demo starts from and starts noting the cues fired. After
// intro_init, before the first frame; later calls change nothing.
void intro_dev_begin();

// Rebuilds the state at `ms` of demo time as a run stepped at `fps` frames per second
// from 0 has it, as a capture starting later does: every frame before it computed
// without drawing, the music's records as a steadily playing sink has them at each
// frame. `ms` should lie on that run's frame grid. The music starts again from the song
// position at `ms`, paused if asked. The next intro_dev_draw_held draws the frame at `ms`.
void intro_dev_seek(uint32_t ms, int32_t fps, bool paused);
// Replays the song's first pass at `fps` once, keeping the state every ten seconds
// along it: seeks at that rate then replay at most ten seconds, wherever they land.
// Changes nothing the next seek does not set again.
void intro_dev_prepare(int32_t fps);
// Draws the frame at the time of the last seek from the state the seek left, once: every
// frame starts from the same GL state, so drawing it again gives the same picture, and
// that picture is an uninterrupted run's at that time. The state then stands after that
// frame, and live frames (intro_frame) go on from it.
void intro_dev_draw_held();

// Resumes the music paused by a seek.
void intro_dev_resume();
// Draws through off-screen targets of this size from the next frame on.
void intro_dev_set_framebuffer(int32_t width, int32_t height);

// The cues fired so far (since the start or rebuilt by the last seek), in order.
int32_t intro_dev_cues(const IntroCue** cues);
// Every cue a run stepped at `fps` fires over one pass of the song, found without
// drawing (the timeline's marks). Empty without music.
std::vector<IntroCue> intro_dev_cue_schedule(int32_t fps);
// The song's first pass in seconds; 0 without music.
double intro_dev_song_seconds();
// Order position, pattern and row being heard now, as the player reports them (the
// record of the block being heard); zeros without music.
void intro_dev_position(int32_t* order, int32_t* pattern, int32_t* row);
// The order position the player reports at demo time `ms` of a steady run from 0 (the
// record of the block heard then), over the first pass; its last beyond. 0 without music.
int32_t intro_dev_order_heard_at(uint32_t ms);
// The demo time at which order position `order` starts to be heard; -1 past the song.
double intro_dev_order_start(int32_t order);
// The same in output frames at 44100 Hz; -1 past the song.
int64_t intro_dev_order_frame(int32_t order);
