/*
 * Joins callers to one writer thread through a ring of byte buffers, under one mutex and one
 * condition variable. pending_writes_add copies into the slot at first + pending and waits while
 * the ring is full. write_pending writes the slot at first with the lock released, then advances
 * first and frees the slot. pending_writes_start must come first, and pending_writes_finish sets
 * closing and joins the thread after the ring has drained.
 */
#include "platform/pending_writes.h"

#include <utility>

namespace {

void write_pending(PendingWrites* w) {
  std::unique_lock<std::mutex> lock(w->mutex);
  for (;;) {
    w->changed.wait(lock, [w] { return w->pending > 0 || w->closing; });
    if (w->pending == 0) return;  // closing, and everything written
    const std::vector<unsigned char>& b = w->buffers[static_cast<size_t>(w->first)];
    const bool skip = w->failed;
    // Unlocked while writing, so adds can fill other slots; pending still counts this slot, so no
    // add lands in it meanwhile.
    lock.unlock();
    // After a failure the rest still drain, unwritten, so finish is never left waiting.
    const bool ok = skip || w->write(b.data(), b.size());
    lock.lock();
    w->failed = w->failed || !ok;
    w->first = (w->first + 1) % static_cast<int>(w->buffers.size());
    --w->pending;
    w->changed.notify_all();
  }
}

}  // namespace

void pending_writes_start(PendingWrites* w, int slots,
                          std::function<bool(const unsigned char*, size_t)> write) {
  w->buffers.resize(static_cast<size_t>(slots < 1 ? 1 : slots));
  w->write = std::move(write);
  w->thread = std::thread(write_pending, w);
}

bool pending_writes_add(PendingWrites* w, const void* bytes, size_t count) {
  std::unique_lock<std::mutex> lock(w->mutex);
  const int slots = static_cast<int>(w->buffers.size());
  // A failure also wakes a waiting caller, which then returns false instead of blocking.
  w->changed.wait(lock, [w, slots] { return w->pending < slots || w->failed; });
  if (w->failed) return false;
  const auto* b = static_cast<const unsigned char*>(bytes);
  // The slot after the last waiting one: with 3 slots, first 2 and pending 2, it is (2 + 2) % 3 =
  // 1.
  w->buffers[static_cast<size_t>((w->first + w->pending) % slots)].assign(b, b + count);
  ++w->pending;
  w->changed.notify_all();
  return true;
}

bool pending_writes_finish(PendingWrites* w) {
  {
    std::lock_guard<std::mutex> lock(w->mutex);
    w->closing = true;
  }
  w->changed.notify_all();
  if (w->thread.joinable()) w->thread.join();
  return !w->failed;
}
