#include "platform/thread_priority.h"

#include <pthread.h>
#include <sched.h>

namespace {
// Real-time, but low among real-time priorities: above every ordinary thread, below the
// system's own interrupt and watchdog threads, so a thread that misbehaves cannot take a
// core away from them.
constexpr int kPriorityAboveMinimum = 9;
}  // namespace

bool raise_thread_priority(std::thread& thread) {
  const int lowest = sched_get_priority_min(SCHED_FIFO);
  const int highest = sched_get_priority_max(SCHED_FIFO);
  if (lowest < 0 || highest < 0) return false;
  sched_param param{};
  param.sched_priority = lowest + kPriorityAboveMinimum < highest ? lowest + kPriorityAboveMinimum : highest;
  return pthread_setschedparam(thread.native_handle(), SCHED_FIFO, &param) == 0;
}
