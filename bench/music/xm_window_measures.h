// Where one render departs from two others that play the same module: short windows
// whose level is far from both, and longer windows whose pitch is off both. A window
// that only one peer disagrees with is a difference between the peers, not ours.
#pragma once
#include <cstdint>
#include <vector>

// Mono renders at 44100 Hz, full scale 1.0, of equal length.
struct WindowCounts {
  int level_windows = 0;  // 10 ms windows in all
  int level_off = 0;      // ... more than 12 dB louder or quieter than both peers
  int pitch_windows = 0;  // 93 ms windows (4096 frames) in which all three sound
  int pitch_off = 0;      // ... whose main pitch is off both peers by over half a semitone
  std::vector<double> level_off_at, pitch_off_at;  // where those windows start, in seconds
};

WindowCounts xm_window_measures(const std::vector<float>& ours, const std::vector<float>& peer_a,
                                const std::vector<float>& peer_b);

// The whole render's level in dBFS (RMS).
double xm_level_db(const std::vector<float>& signal);
