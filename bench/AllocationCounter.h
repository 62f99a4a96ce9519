#pragma once
// Counts heap allocations made by this program (every operator new), so benchmarks can report
// allocations per frame next to time.
#include <cstdint>

namespace bench {

uint64_t AllocationCount();

}  // namespace bench
