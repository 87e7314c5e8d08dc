// Writes handed to a thread of their own, so that the caller goes on while a reader
// takes its time: a piped program's standard input (platform/piped_program.h). Up to a
// given number of writes wait in a ring of buffers, which are kept and reused, so steady
// writes of one size allocate nothing once they are all made. After a failed write the
// rest are dropped, and every later one is refused.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

struct PendingWrites {
  std::thread thread;
  std::function<bool(const unsigned char*, size_t)> write;  // false: it failed
  std::mutex mutex;                                         // guards what follows
  std::condition_variable changed;
  std::vector<std::vector<unsigned char>> buffers;  // the ring
  int first = 0;                                    // the buffer written next
  int pending = 0;                                  // buffers waiting to be written
  bool closing = false;
  bool failed = false;
};

// Starts the thread that hands each write, in order, to `write`; `slots` writes may wait
// (at least 1). Throws std::system_error when the thread cannot start.
void pending_writes_start(PendingWrites* w, int slots,
                          std::function<bool(const unsigned char*, size_t)> write);

// Copies `bytes` into the ring, waiting only while it is full; false once a write failed.
bool pending_writes_add(PendingWrites* w, const void* bytes, size_t count);

// Lets the thread write what waits, then ends it; true when every write succeeded.
bool pending_writes_finish(PendingWrites* w);
