#pragma once
// Counts the general heap's allocations, so a benchmark can say how many a step makes, and the
// bytes they hold, so it can say how much memory a long run keeps.
#include <cstdint>

namespace gyre::bench {

/// Allocations from the general heap since the program started.
std::uint64_t heap_allocations();

/// Bytes the general heap holds for operator new now (as the allocator rounds them).
std::uint64_t heap_bytes_in_use();

} // namespace gyre::bench
