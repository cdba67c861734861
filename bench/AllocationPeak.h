#pragma once

// The most heap memory a stretch of a benchmark has in use at once, beyond what was in use when
// it began. Counted by the program's own malloc, free, realloc and their kin (AllocationPeak.cpp,
// linked only into the benchmarks that measure it), which hand every call to the C library and
// add or take off the size the C library gave the block: every allocation of the process is
// counted, Qt's and the standard library's as well as the benchmark's.
#include <cstdint>

namespace bench::allocation {

// Bytes in use now, by every thread.
std::int64_t inUse();

// Starts a stretch: the peak is set to what is in use now.
void startPeak();
// The most that was in use at once since startPeak, less what was in use then.
std::int64_t peakSinceStart();

} // namespace bench::allocation
