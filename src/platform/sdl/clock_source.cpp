#include "platform/clock_source.h"

#include <chrono>

uint32_t clock_source_ms() {
  using namespace std::chrono;
  auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  return static_cast<uint32_t>(ms);  // wraps, like the system's millisecond counter
}
