// The demo maker's mode (--dev): the demo under the maker's hand. Time stands, jumps and
// loops at a key or a click on the timeline, with picture and music together; an overlay
// shows time, song position, frame and pass timings and the cues; F12 saves the frame.
//
// The demo time runs on the virtual clock, moved each frame from the real one while
// playing, so a held or rebuilt frame is drawn at exactly its time. Any jump rebuilds
// the state as a capture from that time would (intro_dev_seek), on the grid of a
// capture's frames, and moves the music to that song position with the sound output
// left open. Keys and drags only ask for a jump: the frame makes one, to the latest
// target. After a jump the picture holds until the new sound is heard, and the demo
// time runs on from that moment. The time stops at the end of the song's first pass,
// or wraps there when a loop covers it. Main thread.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/dev_pass_timer.h"
#include "intro/intro_dev.h"

struct AppWindow;
struct Message;

// The virtual clock's reading at demo time 0 in this mode.
inline constexpr uint32_t kDevClockStart = 1000;
// The frame grid jumps land on: a capture's default frame rate.
inline constexpr int32_t kDevFps = 30;

struct DevStart {
  double seconds = 0;
  bool paused = false;
  std::optional<std::pair<double, double>> loop;
};

struct DevSession {
  AppWindow* app = nullptr;
  uint32_t time_ms = 0;  // demo time of the frame drawn last (or to draw, after a jump)
  bool paused = false;
  // Playing after a jump or a resume, the new sound not heard yet: the frame holds.
  bool awaiting_sound = false;
  uint32_t awaiting_since_real_ms = 0;
  uint32_t resume_real_ms = 0;  // while playing: demo time = resume_demo_ms + real time since
  uint32_t resume_demo_ms = 0;
  std::optional<uint32_t> loop_start, loop_end;
  bool overlay = false;
  bool dragging = false;                   // the timeline holds the mouse
  std::optional<uint32_t> pending_seek;    // the latest jump asked for, made at the next frame
  int32_t screenshots_due = 0;             // F12 presses not served yet
  std::vector<IntroCue> schedule;          // the timeline's marks
  uint32_t song_ms = 0;                    // the timeline's length
  uint32_t end_ms = 0;                     // the last frame of the grid within the song
  // Frame rate and time, smoothed for the overlay; the title's clock counts from the open.
  uint32_t opened_real_ms = 0;
  uint32_t last_frame_real_ms = 0;
  float frame_ms = 0;
  DevPassTimer passes;
  std::vector<std::string> saved;  // screenshots written, in order
};

// After intro_init, with the virtual clock on at kDevClockStart: the state at the start
// time is rebuilt and the music started from there.
void dev_open(DevSession* s, AppWindow* app, const DevStart& start);
// Takes a message the mode reacts to (keys, the timeline's mouse); false for the others.
bool dev_handle_message(DevSession* s, const Message& m, uint32_t real_ms);
// One frame at real time `real_ms`: the demo's frame, a screenshot when due, the
// timeline and the overlay, the swap. False when --gl-check found an error.
bool dev_frame(DevSession* s, uint32_t real_ms);
// Every message waiting, then one frame. False once a quit has been asked for (or
// --gl-check found an error).
bool dev_pump(DevSession* s, uint32_t real_ms);

// Jumps to demo time `ms` now (snapped to the frame grid, kept within the song).
void dev_seek(DevSession* s, int64_t ms, uint32_t real_ms);
// Whether the time has stopped at the end of the song.
bool dev_at_end(const DevSession& s);
// Pauses or resumes picture and music together.
void dev_set_paused(DevSession* s, bool paused, uint32_t real_ms);

// Runs the mode until a quit, a stop signal or `seconds` of demo time.
void run_dev_loop(AppWindow* app, const DevStart& start, std::optional<double> seconds);
