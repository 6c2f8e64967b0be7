/*
 * Checks how the numbered pools hand out memory: pieces follow one another in a block, a new block
 * opens when the current one lacks room, and all pools draw blocks from one table of 99 entries.
 * The pools, the edition and the failure reporter are global state, so the fixture empties the
 * pools before each test and puts all three back afterwards. Small numbers chosen around the block
 * sizes pin down the rule that used plus requested bytes must stay below the size.
 */
#include "lesson/pools.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/machine/report.h"
#include "lesson/edition.h"

namespace tarvo::player {
namespace {

class PoolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        pool_release_all();
        // The reporter holds a pointer to this fixture, so TearDown has to replace it before the
        // fixture is destroyed.
        machine::set_failure_reporter([this](std::string_view m) { reports.emplace_back(m); });
    }
    void TearDown() override {
        set_current_edition(Edition::general);
        pool_release_all();
        machine::set_failure_reporter({});
    }
    std::vector<std::string> reports;
};

TEST_F(PoolsTest, BlockSizesFollowThePoolTable) {
    struct Row {
        int pool;
        std::uint16_t size;
    };
    for (Row row :
         {Row{0, 0}, Row{2, 600}, Row{4, 5120}, Row{9, 102}, Row{11, 5418}, Row{17, 2650},
          Row{19, 4850}, Row{24, 4450}, Row{33, 4450}, Row{34, 1024}, Row{36, 3840}, Row{37, 512},
          Row{48, 2048}, Row{49, 512}, Row{50, 2048}, Row{51, 1024}, Row{52, 1024}}) {
        EXPECT_EQ(pool_block_sizes[row.pool], row.size) << "pool " << row.pool;
    }
}

TEST_F(PoolsTest, PiecesComeInSequenceFromOneBlock) {
    auto* first = static_cast<char*>(pool_alloc(4, 100));
    auto* second = static_cast<char*>(pool_alloc(4, 50));
    ASSERT_NE(first, nullptr);
    // Pieces have no header or gap between them, so the second starts right at byte 100.
    EXPECT_EQ(second, first + 100);
    EXPECT_EQ(pool_block_count(4), 1);
    EXPECT_EQ(pool_bytes_used(4), 150u);
}

TEST_F(PoolsTest, ARequestThatWouldFillTheBlockExactlyOpensANewOne) {
    ASSERT_NE(pool_alloc(4, 5020), nullptr);
    ASSERT_NE(pool_alloc(4, 99), nullptr);  // 5020 + 99 < 5120: same block
    EXPECT_EQ(pool_block_count(4), 1);
    ASSERT_NE(pool_alloc(4, 1), nullptr);  // 5119 + 1 is not less than 5120
    EXPECT_EQ(pool_block_count(4), 2);
}

TEST_F(PoolsTest, TheExampleOf5020UsedAnd100Requested) {
    pool_alloc(4, 5020);
    pool_alloc(4, 100);
    // 5020 + 100 is exactly 5120, which is not less than the block size.
    EXPECT_EQ(pool_block_count(4), 2);
}

TEST_F(PoolsTest, RequestsNotSmallerThanTheBlockFail) {
    EXPECT_EQ(pool_alloc(9, 102), nullptr);
    EXPECT_NE(pool_alloc(9, 101), nullptr);
    EXPECT_EQ(pool_alloc(0, 1), nullptr);   // block size 0
    EXPECT_EQ(pool_alloc(53, 1), nullptr);  // no such pool
    EXPECT_EQ(pool_alloc(-1, 1), nullptr);
    // Requests that can never be met fail silently; only a full block table is reported.
    EXPECT_TRUE(reports.empty());
}

TEST_F(PoolsTest, ReleaseThenAllocateGivesAFreshZeroFilledBlock) {
    auto* piece = static_cast<unsigned char*>(pool_alloc(5, 300));
    // Dirties the block, so that memory reused without clearing would show up in the loop below.
    std::memset(piece, 0xAB, 300);
    pool_release(5);
    EXPECT_EQ(pool_block_count(5), 0);
    auto* again = static_cast<unsigned char*>(pool_alloc(5, 300));
    ASSERT_NE(again, nullptr);
    for (int i = 0; i < 300; ++i) ASSERT_EQ(again[i], 0) << i;
    EXPECT_EQ(pool_blocks_in_use(), 1);
}

TEST_F(PoolsTest, ReleasingAnEmptyPoolDoesNothing) {
    pool_alloc(4, 10);
    pool_release(6);
    pool_release(6);
    EXPECT_EQ(pool_blocks_in_use(), 1);
}

TEST_F(PoolsTest, The100thBlockFailsWithNoMemoryBlock) {
    // Two pieces of 500 do not fit one block of 512, so each request takes a table entry of its
    // own.
    for (int i = 0; i < block_table_size; ++i) ASSERT_NE(pool_alloc(37, 500), nullptr) << i;
    EXPECT_EQ(pool_blocks_in_use(), 99);
    EXPECT_EQ(pool_alloc(37, 500), nullptr);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "NO MEMORY BLOCK");
    // A request that still fits the current block needs no entry.
    EXPECT_NE(pool_alloc(37, 10), nullptr);
    // Releasing frees the entries for every pool.
    pool_release(37);
    EXPECT_NE(pool_alloc(2, 10), nullptr);
}

TEST_F(PoolsTest, TheRussianEditionFailsAFullBlockTableWithoutAMessage) {
    set_current_edition(Edition::russian);
    for (int i = 0; i < block_table_size; ++i) ASSERT_NE(pool_alloc(37, 500), nullptr) << i;
    EXPECT_EQ(pool_alloc(37, 500), nullptr);
    EXPECT_TRUE(reports.empty());
}

TEST_F(PoolsTest, RecordsAfterOddPiecesAreAligned) {
    struct Record {
        void* link;
        std::int16_t value;
    };
    auto* text = static_cast<char*>(pool_alloc(4, 3));
    Record* record = pool_new<Record>(4);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(record) % alignof(Record), 0u);
    EXPECT_EQ(reinterpret_cast<char*>(record), text + alignof(Record));  // padded, same block
    // With 8-byte pointers the record starts at byte 8, not 3, and the pool has used 8 + 16 = 24
    // bytes.
    EXPECT_EQ(pool_bytes_used(4), alignof(Record) + sizeof(Record));
    // When the padded record no longer fits, it goes to the start of a new block.
    pool_alloc(4, 5120 - pool_bytes_used(4) - sizeof(Record) - 1);
    // With 8-byte pointers the filler leaves 5103 bytes used. Unpadded, the record would end at
    // 5119 and fit; padding moves its start to 5104, and 5104 + 16 reaches 5120.
    ASSERT_NE(pool_new<Record>(4), nullptr);
    EXPECT_EQ(pool_block_count(4), 2);
}

TEST_F(PoolsTest, BlocksOfSeveralPoolsShareTheTableAndChainsStayApart) {
    pool_alloc(4, 5000);
    pool_alloc(5, 500);
    pool_alloc(4, 5000);  // second block of pool 4 after pool 5's entry
    pool_alloc(5, 500);
    EXPECT_EQ(pool_block_count(4), 2);
    EXPECT_EQ(pool_block_count(5), 2);
    // Releasing must take out pool 4's two entries on either side of pool 5's first one and leave
    // pool 5's chain whole.
    pool_release(4);
    EXPECT_EQ(pool_blocks_in_use(), 2);
    EXPECT_EQ(pool_bytes_used(5), 1000u);
}

}  // namespace
}  // namespace tarvo::player
