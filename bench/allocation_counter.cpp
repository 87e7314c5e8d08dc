/*
 * Replaces the global operator new and delete: each call to this operator new adds one to a
 * relaxed atomic counter that allocationCount reads, and memory comes from malloc and goes back
 * through free.
 */
#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
}

long allocationCount() { return g_allocations.load(std::memory_order_relaxed); }

// The library's array and nothrow forms call this one.
void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  // A zero-byte request asks malloc for one byte, so that the operator returns a usable, non-null
  // pointer instead of throwing.
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
