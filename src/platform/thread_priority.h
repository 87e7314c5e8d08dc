// Raising a thread's scheduling priority, best effort: real-time scheduling needs a
// privilege most desktop sessions lack, and then the thread simply keeps its priority.
#pragma once
#include <thread>

// True when the thread now runs at a raised priority.
bool raise_thread_priority(std::thread& thread);
