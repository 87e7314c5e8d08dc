/*
 * Raises a std::thread to time-critical priority through its pthread's Windows handle, returning
 * false when either step fails.
 */
#include "platform/thread_priority.h"

#include <pthread.h>
#include <windows.h>

bool raise_thread_priority(std::thread& thread) {
  HANDLE handle = pthread_gethandle(thread.native_handle());
  return handle != nullptr && SetThreadPriority(handle, THREAD_PRIORITY_TIME_CRITICAL) != 0;
}
