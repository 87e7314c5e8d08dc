// The system's millisecond counter behind the real clock (internal to the platform):
// uint32, wrapping after 2^32 ms. Each backend provides it.
#pragma once
#include <cstdint>

uint32_t clock_source_ms();
