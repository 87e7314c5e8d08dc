// What a pull-model audio device has played, as far as the listener is concerned.
//
// A device that asks for data by callback takes each buffer before it plays it: right
// after a callback it still holds at least the buffer it was just given. Counting the
// bytes handed over therefore runs ahead of the sound by the device's latency. This
// record keeps, per callback, the bytes handed over in total, the size of that buffer and
// when it was taken; the heard position is the count before that buffer plus what the
// device has played of it since, at the device's byte rate. It moves smoothly between
// callbacks, never goes back and never passes what was handed over.
//
// Threads: `handed` comes from the device's callback thread, `heard` from any thread;
// a sequence count lets a reader take the three values of one callback together.
#pragma once
#include <atomic>
#include <cstdint>

class HeardPosition {
 public:
  // bytes_per_second: the device's rate in bytes; frame_bytes: the size of one frame.
  void start(uint64_t bytes_per_second, uint32_t frame_bytes);
  // After a callback that took `buffer` bytes, at `now_ns`: `total` bytes taken so far.
  void handed(uint64_t total, uint32_t buffer, uint64_t now_ns);
  // Bytes heard at `now_ns` (a whole number of frames).
  uint64_t heard(uint64_t now_ns) const;

 private:
  std::atomic<uint64_t> sequence_{0};
  std::atomic<uint64_t> total_{0};
  std::atomic<uint64_t> buffer_{0};
  std::atomic<uint64_t> at_ns_{0};
  std::atomic<uint64_t> bytes_per_second_{176400};
  std::atomic<uint32_t> frame_bytes_{4};
};
// A lock here would let the device's callback wait on a reader. 32-bit x86 has them
// lock-free too (cmpxchg8b, and SSE2 loads and stores of 8 bytes).
static_assert(std::atomic<uint64_t>::is_always_lock_free);
