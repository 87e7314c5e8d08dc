// Counts every operator new in the process (ours, the C++ library's, the driver's):
// linking allocation_counter.cpp replaces the global operator new.
#pragma once

long allocationCount();
