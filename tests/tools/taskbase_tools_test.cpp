// tbpack and tbdump: the bytes of a packed taskbase, the player reading it,
// and a listing that packs back to the same file.
#include <gtest/gtest.h>

#include <string>

#include "lesson/lesson_script.h"
#include "lesson/panic.h"
#include "lesson/pools.h"
#include "lesson/taskbase.h"
#include "tests/harness/lab_fixture.h"
#include "tests/harness/taskbase_writer.h"
#include "tools/tbdump/tbdump.h"
#include "tools/tbpack/tbpack.h"

namespace tarvo::testing {
namespace {

using tools::tbdump::dump_taskbase;
using tools::tbdump::option_tokens;
using tools::tbpack::pack_tasks;

// The player calls used here are free functions whose state lies outside the fixture, so an
// attached taskbase and loaded tasks would carry over into the next test. Clearing them in
// TearDown covers a test stopped by a failed ASSERT too.
class TaskbaseToolsTest : public LabFixture {
protected:
    void TearDown() override {
        player::detach_taskbases();
        player::release_tasks();
        player::pool_release_all();
        LabFixture::TearDown();
    }
};

TEST_F(TaskbaseToolsTest, PackingOneTaskGivesHeaderBodyAndIndex) {
    auto packed = pack_tasks("#a <NOSC>\n? q\n+ x\n", player::Edition::general);
    ASSERT_TRUE(packed.packed) << packed.error;
    // Header: TB, one task, index at 10 + 12 bytes of body; the body's CR LF
    // lines and the empty line that ends it; the entry: name, options A3BD
    // without SCO, all-count -1, max-attempts -1, give-count 1, body at 10.
    const std::string expected =
        std::string("TB\x01\x00\x16\x00\x00\x00\x00\x00", 10) + "? q\r\n+ x\r\n\r\n" + "a\r\n" +
        std::string("\xBC\xA3\xFF\xFF\xFF\xFF\x01\x00\x0A\x00\x00\x00", 12);
    EXPECT_EQ(packed.taskbase, expected);
}

TEST_F(TaskbaseToolsTest, ThePlayerLoadsThePackedTasksWithTheirOptions) {
    // The @ line sets options for the tasks after it: both w1 and w2 lose the D bit (A3BD becomes
    // A3AD) without naming NOD themselves. The bare # closes w1, so "? skipped" belongs to no task
    // and the count stays 2.
    auto packed = pack_tasks(
        "@ <NOD>\n#w1 <MAX 3>\n? Eins\n+ one ;Gut\n& Sehr gut\n#\n? skipped\n"
        "#w2 <ALL 2> <NOGIVE>\n? Gr\xC3\xBCn\n+ green\n+ vert\n",
        player::Edition::general);
    ASSERT_TRUE(packed.packed) << packed.error;
    EXPECT_EQ(packed.task_count, 2);
    write_file("WORDS.TB", packed.taskbase);
    // The result is 1 although the file holds two tasks, so it is not a task count; the index list
    // below shows both.
    ASSERT_EQ(player::attach_taskbase("WORDS.TB"), 1);
    player::TaskbaseEntry* first = player::taskbase_index();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->next, nullptr);
    EXPECT_EQ(first->next->next, nullptr);

    player::TaskRecord* w1 = player::load_task(*first);
    ASSERT_NE(w1, nullptr);
    EXPECT_STREQ(w1->name, "w1");
    EXPECT_EQ(w1->options, 0xA3AD);
    EXPECT_EQ(w1->max_attempts, 3);
    // Only the marker character is cut off. The blank after it stays in the text, as does the
    // blank before the semicolon in " one ".
    EXPECT_STREQ(w1->questions->text, " Eins");
    EXPECT_STREQ(w1->right_answers->pattern, " one ");
    EXPECT_STREQ(w1->right_answers->feedback->text, "Gut");
    EXPECT_STREQ(w1->right_answers->feedback->next->text, " Sehr gut");

    player::TaskRecord* w2 = player::load_task(*first->next);
    ASSERT_NE(w2, nullptr);
    // ALL sets 0800 and NOGIVE clears 8000, which turns A3 into 2B in the high byte.
    EXPECT_EQ(w2->options, 0x2BAD);  // A3AD with ALL, without GIVE
    EXPECT_EQ(w2->all_count, 2);
    EXPECT_STREQ(w2->questions->text, " Gr\x81n");  // ü in code page 437
    ASSERT_NE(w2->right_answers->next, nullptr);
}

// Tokens are the differences from the default word A3BD, which gives an empty string. A3AC lacks
// bits 0001 and 0010, hence NOSC and NOD. A count of 3 without bit 0800 reads as ANY, with it as
// ALL.
TEST_F(TaskbaseToolsTest, OptionTokensRebuildTheOptionsWord) {
    EXPECT_EQ(option_tokens(0xA3BD, -1, -1, 1), "");
    EXPECT_EQ(option_tokens(0xA3AC, -1, 3, 1), "<NOSC> <NOD> <MAX 3>");
    EXPECT_EQ(option_tokens(0x2FBF, 2, -1, 1), "<REP> <COMP> <ALL 2> <NOGIVE>");
    EXPECT_EQ(option_tokens(0xA33D, 3, -1, 2), "<NOA> <ANY 3> <GIVE 2>");
}

TEST_F(TaskbaseToolsTest, TheListingShowsTheIndexAndPacksBackToTheSameFile) {
    // Body t1 takes 7 + 5 + 2 = 14 bytes with its CR LFs and closing empty line, so t2 starts at
    // 10 + 14 = 24; its 35 bytes put the index at 59.
    std::string taskbase = make_taskbase({
        {"t1", 0xA3BD, -1, -1, 1, {"? One", "+ 1"}},
        {"t2", 0xA3AD, -1, 2, 1, {"/ Text", "? Two", "+ 2 ;Yes", "& More"}},
    });
    std::string listing;
    std::string error;
    ASSERT_TRUE(dump_taskbase(taskbase, listing, error)) << error;
    EXPECT_EQ(listing,
              "% 2 tasks, index at 59\n"
              "\n"
              "% options A3BD, all-count -1, max-attempts -1, give-count 1, body at 10\n"
              "#t1\n"
              "? One\n"
              "+ 1\n"
              "\n"
              "% options A3AD, all-count -1, max-attempts 2, give-count 1, body at 24\n"
              "#t2 <NOD> <MAX 2>\n"
              "/ Text\n"
              "? Two\n"
              "+ 2 ;Yes\n"
              "& More\n");
    // The % lines and the blank lines between tasks must add nothing to a body, or the bytes would
    // differ.
    auto packed = pack_tasks(listing, player::Edition::general);
    ASSERT_TRUE(packed.packed) << packed.error;
    EXPECT_EQ(packed.taskbase, taskbase);

    EXPECT_FALSE(dump_taskbase("XB\x01\x00", listing, error));
    // The header promises two tasks with the index at 10, but only a name follows, without its 12
    // bytes of numbers, so not even one entry is complete.
    EXPECT_FALSE(
        dump_taskbase(std::string("TB\x02\x00\x0A\x00\x00\x00\x00\x00t1\n", 13), listing, error));
    EXPECT_NE(error.find("ends after 0 of its 2"), std::string::npos) << error;
}

}  // namespace
}  // namespace tarvo::testing
