/*
 * start fixes the rate and frame size and publishes an all-zero record. handed then publishes one
 * record per callback, and heard reads the newest whole record and extrapolates from it. The
 * sequence works as a seqlock: the writer makes it odd, stores the three fields and makes it even
 * again, and a reader retries until it sees the same even value before and after its loads.
 */
#include "platform/heard_position.h"

#include <algorithm>  // std::min

void HeardPosition::start(uint64_t bytes_per_second, uint32_t frame_bytes) {
  bytes_per_second_.store(bytes_per_second, std::memory_order_relaxed);
  // A frame size of 0 becomes 1, so the rounding at the end of heard never divides by zero.
  frame_bytes_.store(frame_bytes == 0 ? 1 : frame_bytes, std::memory_order_relaxed);
  handed(0, 0, 0);
}

void HeardPosition::handed(uint64_t total, uint32_t buffer, uint64_t now_ns) {
  // One writer: an odd sequence marks a record being written.
  uint64_t s = sequence_.load(std::memory_order_relaxed);
  sequence_.store(s + 1, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  total_.store(total, std::memory_order_relaxed);
  buffer_.store(buffer, std::memory_order_relaxed);
  at_ns_.store(now_ns, std::memory_order_relaxed);
  sequence_.store(s + 2, std::memory_order_release);
}

uint64_t HeardPosition::heard(uint64_t now_ns) const {
  uint64_t total, buffer, at;
  for (;;) {
    uint64_t s = sequence_.load(std::memory_order_acquire);
    total = total_.load(std::memory_order_relaxed);
    buffer = buffer_.load(std::memory_order_relaxed);
    at = at_ns_.load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    if ((s & 1) == 0 && sequence_.load(std::memory_order_relaxed) == s) break;
  }
  // A time before the record's own counts as nothing played yet.
  uint64_t elapsed = now_ns > at ? now_ns - at : 0;
  // Whole milliseconds first keep the product far from overflow for any elapsed time.
  uint64_t rate = bytes_per_second_.load(std::memory_order_relaxed);
  // At 176400 bytes per second and 2.5 ms elapsed: 2 * 176400 / 1000 = 352, plus 500000 * 176400 /
  // 10^9 = 88, so 440 bytes.
  uint64_t played = elapsed / 1000000 * rate / 1000 + elapsed % 1000000 * rate / 1000000000;
  uint64_t heard = total - buffer + std::min(played, buffer);
  uint32_t frame = frame_bytes_.load(std::memory_order_relaxed);
  // Rounds down to a whole frame: 1003 bytes with 4-byte frames gives 1000.
  return heard - heard % frame;
}
