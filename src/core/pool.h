#pragma once
// Fixed-size blocks for the entities of one kind: once the field has held its
// busiest moment, creating a projectile takes no memory from the general heap.
#include <cstddef>
#include <memory>
#include <vector>

namespace gyre {

/// A free list of equal blocks carved from large chunks.
class block_pool {
  public:
    block_pool() = default;
    block_pool(const block_pool&) = delete;
    block_pool& operator=(const block_pool&) = delete;
    block_pool(block_pool&&) = default;
    block_pool& operator=(block_pool&&) = default;

    /// A block of at least `size` bytes, aligned for any entity. Blocks start on a cache
    /// line, so the fields an entity keeps together for one pass share a line.
    void* allocate(std::size_t size);
    /// Gives a block back for reuse.
    void deallocate(void* p);

  private:
    struct free_block {
        free_block* next;
    };
    static constexpr std::size_t blocks_per_chunk = 256;
    static constexpr std::size_t cache_line = 64;
    std::size_t block_size_ = 0;
    free_block* free_ = nullptr;
    std::vector<std::unique_ptr<std::byte[]>> chunks_;
};

} // namespace gyre
