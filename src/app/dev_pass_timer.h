// The time each drawing pass of the scene takes, for the overlay. With GL timer
// queries (GL 3.3 or GL_ARB_timer_query) the GPU stamps the end of every pass and the
// stamps are read as soon as they are there, from a ring of frames in flight (a frame
// still unread when the ring comes round to it is waited for); without them the CPU
// waits for the driver (glFinish) at the end of every pass and times that, which slows
// the frame and is labelled so. Only while the overlay shows: otherwise the timer sets
// no probe and the frame is untouched. A probe already set (the GL check's) is called
// on from the timer's and put back after. Main thread, GL context current.
#pragma once
#include <cstdint>

#include "scene/pass_probe.h"

struct DevPassTimer {
  bool gpu = false;  // timer queries, else CPU time around a finish
  bool on = false;
  // Per pass kind, milliseconds in the last frame measured (several passes of one kind add up).
  float ms[kScenePassCount] = {};
};

// Looks for the timer queries and makes the query objects. Once, context current.
void pass_timer_init(DevPassTimer* timer);
// Starts timing a frame (sets the probe); call before the frame is drawn.
void pass_timer_begin(DevPassTimer* timer);
// Ends the frame: removes the probe and takes what has been measured.
void pass_timer_end(DevPassTimer* timer);
