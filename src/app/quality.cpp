/*
 * Turns light-shaft timings into a quality choice with a one-line reason. decide_quality picks
 * Fast when one exact frame exceeds kExactShaftBudgetMs; governor_frame sums frame times into
 * seconds and steps down to Fast after kSlowSecondsToStepDown slow seconds in a row, then disarms,
 * so it decides at most once.
 */
#include "app/quality.h"

#include <cstdio>

const char* quality_name(ShaftQuality quality) { return quality == ShaftQuality::Fast ? "fast" : "exact"; }

namespace {
QualityDecision said(ShaftQuality quality, const char* why) {
  char text[200];
  std::snprintf(text, sizeof text, "kelvaron: quality: %s (%s)", quality_name(quality), why);
  return QualityDecision{quality, text};
}

// "190 ms", "0.40 ms": two figures where the time is short.
std::string milliseconds(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, ms < 10.0 ? "%.2f ms" : "%.0f ms", ms);
  return text;
}
}  // namespace

QualityDecision decide_quality(double exact_shafts_ms) {
  const std::string took = "the exact light shafts take " + milliseconds(exact_shafts_ms) + " a frame here";
  if (exact_shafts_ms > kExactShaftBudgetMs) return said(ShaftQuality::Fast, took.c_str());
  return said(ShaftQuality::Exact, took.c_str());
}

QualityDecision given_quality(ShaftQuality quality, const char* why) { return said(quality, why); }

bool governor_frame(QualityGovernor* g, double frame_ms, bool shafts_on, QualityDecision* decision) {
  if (!g->armed) return false;
  // The reset keeps it armed but drops all counts, so slow seconds must run unbroken with the
  // shafts on.
  if (!shafts_on) {  // before the shafts, exact and fast draw the same
    *g = QualityGovernor{true};
    return false;
  }
  g->second_ms += frame_ms;
  ++g->second_frames;
  if (g->second_ms < 1000.0) return false;
  // For example, 20 frames over 1012 ms give 19.8 frames a second.
  const double fps = g->second_frames * 1000.0 / g->second_ms;
  if (fps < kSlowFramesPerSecond) {
    ++g->slow_seconds;
    // Summing each slow second's rate lets the reason show their mean.
    g->slow_frames += fps;
  } else {
    g->slow_seconds = 0;
    g->slow_frames = 0;
  }
  g->second_ms = 0;
  g->second_frames = 0;
  if (g->slow_seconds < kSlowSecondsToStepDown) return false;
  char why[160];
  std::snprintf(why, sizeof why,
                "frames fell to %.1f a second with the exact light shafts over the last %d s",
                g->slow_frames / g->slow_seconds, g->slow_seconds);
  *decision = said(ShaftQuality::Fast, why);
  g->armed = false;
  return true;
}
