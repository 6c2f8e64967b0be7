#include "lesson/pools.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "common/machine/report.h"
#include "lesson/edition.h"

namespace tarvo::player {

namespace {

// One entry of the block table shared by all pools; entries are numbered 1
// to 99 and 0 means none.
struct BlockEntry {
    int owner = 0;
    bool in_use = false;
    std::size_t size = 0;
    std::size_t used = 0;
    std::unique_ptr<std::byte[]> memory;
    int next = 0;
    int previous = 0;
};

struct PoolHeads {
    int first = 0;
    int current = 0;
};

struct PoolState {
    std::array<BlockEntry, block_table_size + 1> blocks;  // index 0 unused
    std::array<PoolHeads, pool_count> pools{};
};

PoolState& state() {
    static PoolState pools;
    return pools;
}

int take_free_entry() {
    for (int entry = 1; entry <= block_table_size; ++entry) {
        if (!state().blocks[entry].in_use) return entry;
    }
    return 0;
}

// Opens a new block for `pool` at the end of its chain; 0 when none can be had.
int open_block(int pool) {
    int entry = take_free_entry();
    if (entry == 0) {
        // The Russian edition fails silently here, like the general one on a full heap.
        if (!is_russian_edition()) machine::report_failure("NO MEMORY BLOCK");
        return 0;
    }
    std::size_t size = pool_block_sizes[pool];
    std::unique_ptr<std::byte[]> memory(new (std::nothrow) std::byte[size]());
    if (!memory) return 0;

    PoolHeads& heads = state().pools[pool];
    BlockEntry& block = state().blocks[entry];
    block = BlockEntry{pool, true, size, 0, std::move(memory), 0, heads.current};
    if (heads.current != 0) {
        state().blocks[heads.current].next = entry;
    } else {
        heads.first = entry;
    }
    heads.current = entry;
    return entry;
}

bool fits(const BlockEntry& block, std::size_t size) {
    // Strictly less: a request that would fill the block exactly opens a new one.
    return block.in_use && block.used + size < block.size;
}

}  // namespace

void* pool_alloc(int pool, std::size_t size) {
    if (pool <= 0 || pool >= pool_count || size >= pool_block_sizes[pool]) return nullptr;
    PoolHeads& heads = state().pools[pool];
    int entry = heads.current;
    if (entry == 0 || !fits(state().blocks[entry], size)) {
        entry = open_block(pool);
        if (entry == 0) return nullptr;
    }
    BlockEntry& block = state().blocks[entry];
    void* piece = block.memory.get() + block.used;
    block.used += size;
    return piece;
}

void* pool_alloc_aligned(int pool, std::size_t size, std::size_t alignment) {
    if (pool <= 0 || pool >= pool_count || size >= pool_block_sizes[pool]) return nullptr;
    int entry = state().pools[pool].current;
    if (entry != 0 && alignment > 1) {
        // Pieces of odd sizes (text copies) come between records; skip to
        // the next aligned offset. When the padded piece no longer fits,
        // pool_alloc opens a new block.
        BlockEntry& block = state().blocks[entry];
        auto address = reinterpret_cast<std::uintptr_t>(block.memory.get()) + block.used;
        std::size_t padding = (alignment - address % alignment) % alignment;
        block.used = std::min(block.used + padding, block.size);
    }
    return pool_alloc(pool, size);
}

void pool_release(int pool) {
    if (pool < 0 || pool >= pool_count) return;
    PoolHeads& heads = state().pools[pool];
    for (int entry = heads.first; entry != 0;) {
        BlockEntry& block = state().blocks[entry];
        int next = block.next;
        block = BlockEntry{};
        entry = next;
    }
    heads = PoolHeads{};
}

int pool_blocks_in_use() {
    int count = 0;
    for (int entry = 1; entry <= block_table_size; ++entry) count += state().blocks[entry].in_use;
    return count;
}

int pool_block_count(int pool) {
    if (pool < 0 || pool >= pool_count) return 0;
    int count = 0;
    for (int entry = state().pools[pool].first; entry != 0; entry = state().blocks[entry].next) {
        ++count;
    }
    return count;
}

std::size_t pool_bytes_used(int pool) {
    if (pool < 0 || pool >= pool_count) return 0;
    std::size_t used = 0;
    for (int entry = state().pools[pool].first; entry != 0; entry = state().blocks[entry].next) {
        used += state().blocks[entry].used;
    }
    return used;
}

void pool_release_all() {
    for (int pool = 0; pool < pool_count; ++pool) pool_release(pool);
}

}  // namespace tarvo::player
