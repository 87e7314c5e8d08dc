// The GL error check of a run with --gl-check: the driver's error flag is read after
// each pass of the scene frame, after the rest of the frame and after the set-up. The
// first error ends the run: the error, the pass it followed and the demo time go to
// stderr and the log, the running loop stops, and the exit status is 1. Drivers differ
// in what they refuse; a run with this check on shows where a refusal starts.
// Off (the default), nothing is read and the scene's pass probe stays unset, so the
// frame costs what it did. Main thread, GL context current while checking.
#pragma once

#include <string>

// Turns the check on (or off) and forgets an earlier failure.
void gl_check_enable(bool on);

// With the check on: reads the error flag once, reports an error as following `stage`
// when it is the run's first, and returns false once the run has had any (read here
// or after an earlier pass). With it off: true, nothing read.
bool gl_check_passes(const char* stage);

// True once an error has been seen; the report, or empty.
bool gl_check_failed();
const std::string& gl_check_report();
