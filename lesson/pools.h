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

// The pools by their use. A window kind (10 to 36) is also the pool of its
// windows' line cells; the hidden author windows 23 to 35 keep their
// deferred text in pools 38 to 50 (the kind + 15), the question window in
// pool 8.
enum class Pool : int {
    completed_lessons = 3,
    tasks = 4,
    task_lists = 5,
    captures = 6,
    question_deferred_text = 8,
    alternatives = 9,
    position_marks = 37,
    first_deferred_text = 38,
    taskbase_indexes = 51,
};
constexpr int pool_number(Pool pool) {
    return static_cast<int>(pool);
}

// Block size in bytes of each pool number 0 to 52.
// clang-format off
inline constexpr std::array<std::uint16_t, pool_count> pool_block_sizes = {
    0,    4450, 600,  2048, 5120, 600,  5120, 1024, 1024, 102,   // 0-9
    205,  5418, 205,  205,  1024, 2630, 405,  2650, 205,  4850,  // 10-19
    205,  3240, 3240, 3840, 4450, 4450, 4450, 4450, 4450, 4450,  // 20-29
    4450, 4450, 4450, 4450, 1024, 3840, 3840, 512,  2048, 2048,  // 30-39
    2048, 2048, 2048, 2048, 2048, 2048, 2048, 2048, 2048, 512,   // 40-49
    2048, 1024, 1024,                                            // 50-52
};
// clang-format on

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
template <typename T>
T* pool_new(Pool pool) {
    return pool_new<T>(pool_number(pool));
}

// Frees every block of `pool`; releasing an empty pool does nothing.
void pool_release(int pool);

// The same by use (the numbered forms take a window kind's pool, and any
// number in the checks of a bad one).
inline void* pool_alloc(Pool pool, std::size_t size) {
    return pool_alloc(pool_number(pool), size);
}
inline void pool_release(Pool pool) {
    pool_release(pool_number(pool));
}

// For tests and diagnostics.
int pool_blocks_in_use();
int pool_block_count(int pool);
std::size_t pool_bytes_used(int pool);
inline int pool_block_count(Pool pool) {
    return pool_block_count(pool_number(pool));
}
inline std::size_t pool_bytes_used(Pool pool) {
    return pool_bytes_used(pool_number(pool));
}
// Releases every pool (the end of a test or of the run).
void pool_release_all();

}  // namespace tarvo::player
