// The system's millisecond counter. Its default resolution is the scheduler tick
// (10-16 ms); the first read asks for a 1 ms timer period, kept until the process ends,
// so that frame times and the title clock move in milliseconds.
#include "platform/clock_source.h"

#include <windows.h>
#include <mmsystem.h>

namespace {
struct TimerPeriod {
  bool raised = timeBeginPeriod(1) == TIMERR_NOERROR;
  ~TimerPeriod() {
    if (raised) timeEndPeriod(1);
  }
};
}  // namespace

uint32_t clock_source_ms() {
  static const TimerPeriod period;
  return timeGetTime();
}
