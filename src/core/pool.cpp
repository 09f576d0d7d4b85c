/*
 * Hands out blocks from a free list threaded through the unused blocks themselves, adding a chunk
 * when it runs dry.
 */
#include "core/pool.h"
#include <cassert>
#include <cstdint>

namespace gyre {

void* block_pool::allocate(std::size_t size) {
    // The first request fixes the block size for good, rounded up to whole cache lines: 100 bytes
    // become 128.
    if (block_size_ == 0) block_size_ = (size + cache_line - 1) / cache_line * cache_line;
    assert(size <= block_size_);
    if (!free_) {
        // The spare line leaves room to align the base: a start 16 past a boundary moves on 48.
        chunks_.push_back(
            std::make_unique<std::byte[]>(block_size_ * blocks_per_chunk + cache_line));
        const auto start = reinterpret_cast<std::uintptr_t>(chunks_.back().get());
        std::byte* base = chunks_.back().get() + (cache_line - start % cache_line) % cache_line;
        for (std::size_t i = blocks_per_chunk; i-- > 0;) {
            auto* b = reinterpret_cast<free_block*>(base + i * block_size_);
            b->next = free_;
            free_ = b;
        }
    }
    free_block* b = free_;
    free_ = b->next;
    return b;
}

// The link overwrites the block's first bytes, so its object must already be destroyed.
void block_pool::deallocate(void* p) {
    auto* b = static_cast<free_block*>(p);
    b->next = free_;
    free_ = b;
}

} // namespace gyre
