#pragma once
// The player's numbered memory pools: pieces handed out in sequence from
// zero-filled blocks of a fixed size per pool, released a whole pool at once.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>

namespace tarvo::player {

inline constexpr int pool_count = 53;
inline constexpr int block_table_size = 99;

// Block size in bytes of each pool number 0 to 52.
extern const std::array<std::uint16_t, pool_count> pool_block_sizes;

// `size` zero-filled bytes from `pool`, or nullptr. Fails for a bad pool
// number, a size not smaller than the pool's block size, a full block table
// (reported as "NO MEMORY BLOCK", silently in the Russian edition) or no room
// on the heap.
void* pool_alloc(int pool, std::size_t size);

// As pool_alloc, but the piece starts at a multiple of `alignment` (a power
// of two): the current block skips up to alignment - 1 bytes first, or a new
// block is opened (blocks start at the heap's alignment).
void* pool_alloc_aligned(int pool, std::size_t size, std::size_t alignment);

// Typed form for records that live in a pool: zero-filled storage, aligned
// for the type, with the object constructed in it. Only trivially
// destructible types, since a pool never runs destructors.
template <typename T>
T* pool_new(int pool) {
    static_assert(std::is_trivially_destructible_v<T>, "pools never run destructors");
    void* memory = pool_alloc_aligned(pool, sizeof(T), alignof(T));
    return memory ? new (memory) T{} : nullptr;
}

// Frees every block of `pool`; releasing an empty pool does nothing.
void pool_release(int pool);

// For tests and diagnostics.
int pool_blocks_in_use();
int pool_block_count(int pool);
std::size_t pool_bytes_used(int pool);
// Releases every pool (the end of a test or of the run).
void pool_release_all();

}  // namespace tarvo::player
