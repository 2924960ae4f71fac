#pragma once

#include <cstddef>

namespace bench {

// Heap allocations made through operator new since the program started; the benchmark program
// replaces the global operator new to count them.
std::size_t allocationCount();

}  // namespace bench
