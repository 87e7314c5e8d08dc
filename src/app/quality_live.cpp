/*
 * Keeps the shaft quality for a live run in file-scope state. start_quality takes the asked or
 * default mode; in auto it resets the governor, arming it only when exact was chosen. It also
 * restarts the frame clock. quality_frame_done times each frame and applies any step-down the
 * governor asks for. toggle_quality disarms the governor before switching.
 */
#include "app/quality_live.h"

#include <chrono>
#include <cstdio>

#include "app/quality.h"
#include "intro/intro.h"

namespace {
using Clock = std::chrono::steady_clock;
QualityGovernor g_governor;
Clock::time_point g_last_frame;

void say(const QualityDecision& d) { std::fprintf(stderr, "%s\n", d.line.c_str()); }
}  // namespace

ShaftQuality start_quality(const std::optional<std::string>& asked, bool capturing) {
  const std::string mode = asked.value_or(capturing ? "exact" : "auto");
  QualityDecision d;
  if (mode == "auto") {
    d = decide_quality(intro_time_exact_shafts());
    say(d);
    g_governor = QualityGovernor{d.quality == ShaftQuality::Exact};
  } else {
    d.quality = mode == "fast" ? ShaftQuality::Fast : ShaftQuality::Exact;
  }
  intro_set_shaft_quality(d.quality);
  // A zero time point means there is no previous frame, so the next quality_frame_done only starts
  // the clock instead of timing from the clock's epoch.
  g_last_frame = Clock::time_point{};
  return d.quality;
}

void quality_frame_done() {
  const Clock::time_point now = Clock::now();
  const bool first = g_last_frame == Clock::time_point{};
  const double ms = std::chrono::duration<double, std::milli>(now - g_last_frame).count();
  g_last_frame = now;
  QualityDecision d;
  if (!first && governor_frame(&g_governor, ms, intro_shafts_showing(), &d)) {
    intro_set_shaft_quality(d.quality);
    say(d);
  }
}

void toggle_quality() {
  g_governor.armed = false;
  const bool exact = intro_shaft_quality() == ShaftQuality::Exact;
  intro_set_shaft_quality(exact ? ShaftQuality::Fast : ShaftQuality::Exact);
}
