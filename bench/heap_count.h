#pragma once
// Counts the general heap's allocations, so a benchmark can say how many a step makes.
#include <cstdint>

namespace gyre::bench {

/// Allocations from the general heap since the program started.
std::uint64_t heap_allocations();

} // namespace gyre::bench
