// The director: set-up, one frame, the end. Main thread, GL context current.
#pragma once
#include <cstdint>

#include "music/xm_song.h"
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
