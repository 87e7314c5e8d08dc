/*
 * Each read picks between the system counter and a stored virtual value. Both are atomics, so any
 * thread may read while one thread drives the virtual clock.
 */
#include "platform/clock.h"

#include <atomic>

#include "platform/clock_source.h"

namespace {
std::atomic<bool> g_virtual{false};
std::atomic<uint32_t> g_virtual_ms{0};
}  // namespace

uint32_t time_get_time() {
  return g_virtual.load(std::memory_order_acquire) ? g_virtual_ms.load(std::memory_order_acquire)
                                                   : clock_source_ms();
}

void clock_use_virtual(uint32_t start_ms) {
  g_virtual_ms.store(start_ms, std::memory_order_release);
  // The value is stored before the flag. A reader that sees the flag under acquire therefore sees
  // start_ms, not an older value.
  g_virtual.store(true, std::memory_order_release);
}

void clock_set_virtual(uint32_t ms) { g_virtual_ms.store(ms, std::memory_order_release); }

void clock_advance_virtual(uint32_t ms) { g_virtual_ms.fetch_add(ms, std::memory_order_acq_rel); }

void clock_use_real() { g_virtual.store(false, std::memory_order_release); }

bool clock_is_virtual() { return g_virtual.load(std::memory_order_acquire); }

uint32_t clock_real_ms() { return clock_source_ms(); }
