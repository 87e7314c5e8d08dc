// The main loop: empty the message queue, otherwise draw one frame. Main thread.
#pragma once

#include <optional>

struct AppWindow;

// Runs until a quit message or a stop signal arrives, or until `seconds` of demo time
// have passed. (The demo maker's mode has a loop of its own: app/dev_session.h.)
void run_main_loop(AppWindow* app, std::optional<double> seconds);

// When the log could not be written: says so once on stderr. The show goes on; the log
// is not worth stopping it for.
void note_log_failure_once();

// Says on stderr where the music went: the default sound device, or, where none opened,
// the silent sink that keeps the music's clock running. Both sound the same from the
// outside (no sound), and the log's lines are fixed, so stderr is where this goes.
void note_sound_output();
