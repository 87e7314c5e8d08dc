// Widening the device's 32-bit byte count to the 64-bit position (internal to the
// platform; plain arithmetic, so it is tested on every system).
#pragma once
#include <cstdint>

struct WaveCounter {
  uint32_t last = 0;   // the device's count at the last reading
  uint64_t total = 0;  // bytes played, never wrapping
};

// Takes the device's new 32-bit count and returns the 64-bit total. Readings must come
// at least once per 2^32 bytes (hours), so that at most one wrap lies between two.
inline uint64_t wave_counter_advance(WaveCounter* c, uint32_t device_count) {
  c->total += static_cast<uint32_t>(device_count - c->last);  // modulo 2^32: a wrap is a step forward
  c->last = device_count;
  return c->total;
}
