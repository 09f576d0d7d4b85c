// Every operator new of the benchmark program goes through here and is counted.
#include "heap_count.h"
#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {
std::atomic<std::uint64_t> allocations{0};
std::atomic<std::uint64_t> in_use{0};

// A size of 0 asks for 1 byte, because malloc(0) may return null and null must mean failure here.
// A failed request still counts as an allocation but adds no bytes.
void* counted(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) {
        in_use.fetch_add(malloc_usable_size(p), std::memory_order_relaxed);
        return p;
    }
    throw std::bad_alloc();
}

void released(void* p) {
    // The size must be read before the block is freed, and by the same function that counted it
    // in, so that the sums cancel.
    if (p) in_use.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
    std::free(p);
}
} // namespace

std::uint64_t gyre::bench::heap_allocations() {
    return allocations.load(std::memory_order_relaxed);
}

std::uint64_t gyre::bench::heap_bytes_in_use() {
    return in_use.load(std::memory_order_relaxed);
}

void* operator new(std::size_t n) {
    return counted(n);
}
void* operator new[](std::size_t n) {
    return counted(n);
}
void operator delete(void* p) noexcept {
    released(p);
}
void operator delete[](void* p) noexcept {
    released(p);
}
// The size passed in is ignored: in_use holds usable sizes, which can be larger.
void operator delete(void* p, std::size_t) noexcept {
    released(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    released(p);
}
