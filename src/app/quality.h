// How finely the light shafts are drawn. Exact is the demo's own picture, bit for bit;
// fast is within 40 dB of it at a fraction of the cost where the GPU is slow (Mesa's
// CPU renderer, old integrated chips). Auto measures the exact shafts at start-up and
// takes fast where they would cost too much of a frame, then steps down once more if
// frames keep missing 30 a second. Pure logic: the caller measures and draws.
#pragma once

#include <string>

#include "scene/light_shafts.h"

enum class QualityMode { kAuto, kExact, kFast };

// The choice made, and the words the run says it in.
struct QualityDecision {
  ShaftQuality quality = ShaftQuality::Exact;
  std::string line;  // "kelvaron: quality: fast (the exact light shafts take 190 ms a frame here)"
};

// The exact shafts may take this much of a frame before auto quality turns to fast:
// a quarter of a frame at 50 a second.
inline constexpr double kExactShaftBudgetMs = 5.0;

// Auto's choice from the exact composite's measured time (milliseconds, once warm).
QualityDecision decide_quality(double exact_shafts_ms);
// A given quality, said as the run uses it ("kelvaron: quality: exact (asked for)").
QualityDecision given_quality(ShaftQuality quality, const char* why);
const char* quality_name(ShaftQuality quality);

// Watches a live run's frames in exact quality and steps down to fast once, when the
// frame rate stays below 30 for kSlowSecondsToStepDown whole seconds in a row while the
// shafts show. Never steps up: a run changes its quality at most once, so it cannot flap.
inline constexpr int kSlowSecondsToStepDown = 3;
inline constexpr double kSlowFramesPerSecond = 30.0;

struct QualityGovernor {
  bool armed = false;  // auto chose exact: it may still step down
  double second_ms = 0;
  int second_frames = 0;
  int slow_seconds = 0;
  double slow_frames = 0;  // frames in the slow seconds, for the message
};

// After each live frame of `frame_ms` (wall time); `shafts_on` while the shafts show.
// True when the run should step down to fast now; `decision` then says so.
bool governor_frame(QualityGovernor* g, double frame_ms, bool shafts_on, QualityDecision* decision);
