// The director: set-up, one frame, the end. Main thread, GL context current.
#pragma once
#include <cstdint>

#include "music/xm_song.h"
#include "scene/light_shafts.h"
#include "sys/display_settings.h"

// Sets the GL state and projection, starts the demo clock, builds the content and
// starts the music, reporting progress 0, 50, 60, 100 and 200. Returns 1.
int32_t intro_init(int32_t reserved, const LoadingProgress& progress, DisplaySettings* settings);
// The fixed GL state and the one perspective projection the whole demo draws with
// (also for tools that render the scene without the director).
void intro_set_gl_state(const DisplaySettings& settings);

// Runs one frame; returns nonzero to stop the main loop (never does).
int32_t intro_frame();
// Runs one frame without drawing anything: the clock, the music events and every
// animation step a drawn frame takes. A capture that starts later in the demo runs
// these for the frames before its start, so its frames match a whole capture's.
void intro_skip_frame();
// Stops the music.
void intro_end();

// The demo time of the last frame, in seconds (0 before the first).
float intro_time();

// The event slot: fires the scene events of a row that has just started to be
// heard (`channel_count` cells, channel 0 first). The music tracking calls it once
// per change of the row number, before the frame's clear.
void intro_fire_row_events(const XmNote* cells, int32_t channel_count, float t);

// How the light shafts are drawn from the next frame on (exact until set).
void intro_set_shaft_quality(ShaftQuality quality);
ShaftQuality intro_shaft_quality();
// Whether the music has switched the light shafts on.
bool intro_shafts_showing();
// The exact shafts' cost on this machine, in milliseconds a frame, measured by drawing
// them off the screen's sight before the first frame (0 without a scene).
double intro_time_exact_shafts();

// Where the demo stands at t, as the music has moved it on: before the light shafts,
// the shafts on, the orbits open, the sun's fire lit (the final state, to the end).
enum class IntroStage { kBeforeShafts, kShafts, kOrbits, kEnd };
inline constexpr int kIntroStageCount = 4;
IntroStage intro_stage(float t);
// One pass of the song in seconds (0 without music). Reads the whole song: not while
// the music plays on its own thread.
double intro_song_seconds();
