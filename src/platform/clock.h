// The millisecond clock: uint32, wrapping after 2^32 ms; only differences mean anything.
// A virtual clock can replace the real one (capture, tests): then time moves only when
// told. Any thread may read it; the main thread drives the virtual clock.
#pragma once
#include <cstdint>

uint32_t time_get_time();

void clock_use_virtual(uint32_t start_ms);  // switch to the virtual clock at start_ms
void clock_set_virtual(uint32_t ms);
void clock_advance_virtual(uint32_t ms);
void clock_use_real();
bool clock_is_virtual();
// The real clock, also while the virtual one stands in for it.
uint32_t clock_real_ms();
