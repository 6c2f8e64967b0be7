// Taskbases: attaching the index, joining several, loading tasks on demand.
#include "lesson/taskbase.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/harness/taskbase_writer.h"
#include "tests/lesson/content_fixture.h"

namespace tarvo::player {
namespace {

using testing::make_taskbase;
using testing::TaskbaseTask;

// The tests write a file under a lower-case name and attach it as `O:\` with the name in capitals,
// so they rely on the base fixture to map that drive to its folder whatever the case. Messages
// gather in `reports` in the order they are made.
class TaskbaseTest : public testing::ContentFixture {
protected:
    // Walks the index from its head and compares the text of the names, so the first of two equal
    // names would win. The tests mostly dereference the result at once: a misspelt name crashes
    // the test instead of failing a check.
    TaskbaseEntry* entry(std::string_view name) {
        for (TaskbaseEntry* e = taskbase_index(); e; e = e->next) {
            if (name == e->name) return e;
        }
        return nullptr;
    }
};

TEST_F(TaskbaseTest, AttachingReadsTheIndexEntries) {
    // The second name is written with two blanks on each side and must come back as plain `beta`.
    write_file("base.tb", make_taskbase({
                              {"alpha", 0x1234, 2, 5, 3, {"?One"}},
                              {"  beta  ", 0xA3BD, -1, -1, 1, {"?Two"}},
                          }));
    ASSERT_EQ(attach_taskbase("O:\\BASE.TB"), 1);
    EXPECT_EQ(index_names(), (std::vector<std::string>{"alpha", "beta"}));
    TaskbaseEntry* alpha = entry("alpha");
    EXPECT_EQ(alpha->options, 0x1234);
    EXPECT_EQ(alpha->all_count, 2);
    EXPECT_EQ(alpha->max_attempts, 5);
    EXPECT_EQ(alpha->give_count, 3);
    // The header takes ten bytes and the writer puts the first body straight after it, with the
    // index at the end of the file.
    EXPECT_EQ(alpha->body_offset, 10u);
    EXPECT_STREQ(alpha->source, "O:\\BASE.TB");
    EXPECT_EQ(alpha->source, entry("beta")->source);  // one copy per file
    EXPECT_EQ(unloaded_entry_count(), 2);
    EXPECT_TRUE(reports.empty());
}

TEST_F(TaskbaseTest, LoadingATaskReadsItsBodyAndAppendsItToTheChain) {
    // A task from a script goes first, so that the check of the chain can tell appending from
    // replacing or putting in front.
    ASSERT_EQ(load("#script task\n"), 1);
    // The body mixes the kinds of line on purpose: an `&` line before there is an answer to
    // continue, blanks around a marker, a `#` line that must not start a task, and a line with no
    // marker.
    write_file("base.tb",
               make_taskbase({{"first",
                               0x1234,
                               2,
                               5,
                               3,
                               {"&before any answer", "!Directions", "  /Text  ", "?Question",
                                "#not a task", "@<NOSC>", "+right;well done", "&more",
                                "-< GIVEUP >;shown on giving up", "comment"}},
                              {"second", 0xA3BD, -1, -1, 1, {"?Other"}}}));
    ASSERT_EQ(attach_taskbase("O:\\BASE.TB"), 1);
    TaskRecord* loaded = load_task(*entry("first"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(task_names(), (std::vector<std::string>{"script task", "first"}));
    // Only the bit 0x0004 goes: 0x1234 without it is 0x1230.
    EXPECT_EQ(loaded->options, 0x1230);  // from the entry, SHO cleared by the give-up line
    EXPECT_EQ(loaded->all_count, 2);
    EXPECT_EQ(loaded->max_attempts, 5);
    EXPECT_EQ(loaded->give_count, 3);
    EXPECT_EQ(loaded->number, 0);
    EXPECT_EQ(texts(loaded->directions), std::vector<std::string>{"Directions"});
    // The blanks before `/` and after the text are gone, so the marker is found in an indented
    // line too.
    EXPECT_EQ(texts(loaded->texts), std::vector<std::string>{"Text"});
    EXPECT_EQ(texts(loaded->questions), std::vector<std::string>{"Question"});
    EXPECT_EQ(patterns(loaded->right_answers), std::vector<std::string>{"right"});
    // `&more` continues the feedback of the answer above it. `&before any answer` has none above
    // it and turns up in neither answer's feedback.
    EXPECT_EQ(texts(loaded->right_answers->feedback),
              (std::vector<std::string>{"well done", "more"}));
    EXPECT_EQ(texts(loaded->wrong_answers->feedback),
              std::vector<std::string>{"shown on giving up"});
    // Offset 0 marks an entry as loaded. No real body can start there, since the header fills the
    // first bytes of the file.
    EXPECT_EQ(entry("first")->body_offset, 0u);
    EXPECT_EQ(unloaded_entry_count(), 1);
    // The body ended at its empty line: nothing of the next body came in.
    EXPECT_EQ(loaded->questions->next, nullptr);
}

TEST_F(TaskbaseTest, TwoTaskbasesJoinInAttachOrderAndLoadFromTheirOwnFiles) {
    write_file("one.tb", make_taskbase({{"a", 0xA3BD, -1, -1, 1, {"?from one"}},
                                        {"b", 0xA3BD, -1, -1, 1, {"?b of one"}}}));
    write_file("two.tb", make_taskbase({{"c", 0xA3BD, -1, -1, 1, {"?from two"}}}));
    ASSERT_EQ(attach_taskbase("O:\\ONE.TB"), 1);
    ASSERT_EQ(attach_taskbase("O:\\TWO.TB"), 1);
    EXPECT_EQ(index_names(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(unloaded_entry_count(), 3);
    // Both files put their first body at offset 10: only the source tells them apart.
    EXPECT_EQ(texts(load_task(*entry("c"))->questions), std::vector<std::string>{"from two"});
    EXPECT_EQ(texts(load_task(*entry("a"))->questions), std::vector<std::string>{"from one"});
    // The chain follows the order of loading, not that of the index: `c` was loaded first.
    EXPECT_EQ(task_names(), (std::vector<std::string>{"c", "a"}));
}

TEST_F(TaskbaseTest, AFileWithoutTheMagicIsRefusedWithDB2) {
    std::string base = make_taskbase({{"a", 0xA3BD, -1, -1, 1, {"?q"}}});
    // One byte of the magic is spoilt and the rest of the file stays good, so nothing else can be
    // the cause of the refusal.
    base[0] = 'X';
    write_file("bad.tb", base);
    // Three bytes are fewer than the ten of a header; a file cut off there gets the same report as
    // one with a wrong magic.
    write_file("short.tb", "TB\x01");
    EXPECT_EQ(attach_taskbase("O:\\BAD.TB"), 0);
    EXPECT_EQ(attach_taskbase("O:\\SHORT.TB"), 0);
    EXPECT_EQ(reports,
              (std::vector<std::string>{"DB2: O:\\BAD.TB is not a valid TARVO taskbase",
                                        "DB2: O:\\SHORT.TB is not a valid TARVO taskbase"}));
    EXPECT_EQ(taskbase_index(), nullptr);
}

TEST_F(TaskbaseTest, AMissingFileIsDB1) {
    EXPECT_EQ(attach_taskbase("O:\\NONE.TB"), 0);
    EXPECT_EQ(reports, std::vector<std::string>{"DB1: Cannot open O:\\NONE.TB"});
}

TEST_F(TaskbaseTest, ATaskbaseWithNoTasksAttachesNothing) {
    write_file("empty.tb", make_taskbase({}));
    // Attaching succeeds and the index is still null, so a result of 1 does not promise a first
    // entry.
    EXPECT_EQ(attach_taskbase("O:\\EMPTY.TB"), 1);
    EXPECT_EQ(taskbase_index(), nullptr);
    EXPECT_EQ(unloaded_entry_count(), 0);
}

TEST_F(TaskbaseTest, AnIndexShorterThanItsCountIsRefusedAndAttachesNothing) {
    // A good taskbase is attached first, to show that the refusals after it leave its entry alone.
    write_file("good.tb", make_taskbase({{"kept", 0xA3BD, -1, -1, 1, {"?q"}}}));
    ASSERT_EQ(attach_taskbase("O:\\GOOD.TB"), 1);
    std::string base =
        make_taskbase({{"a", 0xA3BD, -1, -1, 1, {"?q"}}, {"b", 0xA3BD, -1, -1, 1, {"?q"}}});
    // Byte 2 of the header holds the number of tasks.
    base[2] = 3;  // three entries claimed, two present
    write_file("long.tb", base);
    // The true count goes back, so that the second file is wrong only in its length.
    base[2] = 2;
    base.resize(base.size() - 3);  // the last entry cut short
    write_file("cut.tb", base);
    EXPECT_EQ(attach_taskbase("O:\\LONG.TB"), 0);
    EXPECT_EQ(attach_taskbase("O:\\CUT.TB"), 0);
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], "DB2: O:\\LONG.TB is not a valid TARVO taskbase");
    // Entry `a` is whole in both files, yet neither leaves it behind. Running out of memory is
    // handled the other way: there the entries already read stay.
    EXPECT_EQ(index_names(), std::vector<std::string>{"kept"});
    EXPECT_EQ(unloaded_entry_count(), 1);
}

TEST_F(TaskbaseTest, ABodyAtTheEndOfTheFileLoadsToItsLastLine) {
    // Index first, then one body without an empty line or a final line break.
    std::string body = "?one\r\n+yes";
    // Built once with offset 0 just to learn its length. The real offset, 10 for the header plus
    // that length, is then put in an entry of the same size.
    std::string index = testing::taskbase_index_entry({"t", 0xA3BD, -1, -1, 1, {}}, 0);
    auto body_offset = static_cast<std::uint32_t>(10 + index.size());
    std::string base = testing::taskbase_header(1, 10) +
                       testing::taskbase_index_entry({"t", 0xA3BD, -1, -1, 1, {}}, body_offset) +
                       body;
    write_file("end.tb", base);
    ASSERT_EQ(attach_taskbase("O:\\END.TB"), 1);
    TaskRecord* t = load_task(*taskbase_index());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(texts(t->questions), std::vector<std::string>{"one"});
    EXPECT_EQ(patterns(t->right_answers), std::vector<std::string>{"yes"});
}

TEST_F(TaskbaseTest, BodyOffsetsIntoTheHeaderOrPastTheEndGiveEmptyOrPartialTasks) {
    // 0xFFFFFFF0 lies 16 bytes short of 4 GiB, far past the end of this small file; the other
    // offset, 1, falls inside the header.
    std::string index = testing::taskbase_index_entry({"far", 0xA3BD, -1, -1, 1, {}}, 0xFFFFFFF0u) +
                        testing::taskbase_index_entry({"head", 0xA3BD, -1, -1, 1, {}}, 1);
    write_file("odd.tb", testing::taskbase_header(2, 10) + index);
    ASSERT_EQ(attach_taskbase("O:\\ODD.TB"), 1);
    TaskRecord* far = load_task(*entry("far"));
    // A body that cannot be reached still gives a task, only an empty one; null is kept for real
    // failures.
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->questions, nullptr);
    EXPECT_EQ(far->right_answers, nullptr);
    EXPECT_NE(load_task(*entry("head")), nullptr);  // whatever lines the header makes
    EXPECT_EQ(unloaded_entry_count(), 0);
}

TEST_F(TaskbaseTest, AnEntryWhoseFileIsGoneIsDB8) {
    write_file("gone.tb", make_taskbase({{"a", 0xA3BD, -1, -1, 1, {"?q"}}}));
    ASSERT_EQ(attach_taskbase("O:\\GONE.TB"), 1);
    // Attaching has read the index only. The body is read from the file by name when the task is
    // loaded, so a file removed in between is noticed here.
    std::filesystem::remove(host_path("gone.tb"));
    EXPECT_EQ(load_task(*taskbase_index()), nullptr);
    EXPECT_EQ(reports, std::vector<std::string>{"DB8: Couldn't open file O:\\GONE.TB"});
    EXPECT_EQ(first_task(), nullptr);
    // The failed load leaves the entry counted as unloaded, so it can be tried again.
    EXPECT_EQ(unloaded_entry_count(), 1);
}

TEST_F(TaskbaseTest, DetachingKeepsLoadedTasks) {
    write_file("base.tb",
               make_taskbase({{"a", 0xA3BD, -1, -1, 1, {"?q"}}, {"b", 0xA3BD, -1, -1, 1, {"?q"}}}));
    ASSERT_EQ(attach_taskbase("O:\\BASE.TB"), 1);
    ASSERT_NE(load_task(*taskbase_index()), nullptr);
    detach_taskbases();
    EXPECT_EQ(taskbase_index(), nullptr);
    EXPECT_EQ(unloaded_entry_count(), 0);
    // The index has a pool of its own, which detaching empties; loaded tasks come from another
    // pool and live on.
    EXPECT_EQ(pool_block_count(taskbase_pool), 0);
    EXPECT_EQ(task_names(), std::vector<std::string>{"a"});
    ASSERT_EQ(attach_taskbase("O:\\BASE.TB"), 1);
    // Releasing the tasks drops the index as well, while detaching above left the tasks in place.
    release_tasks();
    EXPECT_EQ(taskbase_index(), nullptr);
    EXPECT_EQ(first_task(), nullptr);
}

// The file name and the task names take 8 bytes with their terminators,
// so no record needs padding.
TEST_F(TaskbaseTest, OutOfMemoryWhileAttachingKeepsTheEntriesReadSoFar) {
    write_file("b.tb", make_taskbase({{"abcdefg", 0xA3BD, -1, -1, 1, {"?q"}},
                                      {"bcdefgh", 0xA3BD, -1, -1, 1, {"?q"}}}));
    // Seven characters and a terminator, which fits `O:\B.TB` as well as both task names.
    constexpr std::size_t text = 8;
    constexpr std::size_t entry_size = sizeof(TaskbaseEntry);
    struct Case {
        std::size_t free_bytes;
        const char* code;
        std::vector<std::string> kept;
    };
    // Memory is asked for in this order: the file name, then an entry and its name for each task.
    // Each size adds up the requests as far as the one that must fail, so the third case fails on
    // the first task's name and the fourth on the second task's entry.
    for (const Case& c :
         {Case{text, "DB4", {}},  // the shared copy of the file name
          Case{text + entry_size, "DB3", {}}, Case{text + entry_size + text, "DB4", {}},
          Case{text + 2 * entry_size + text, "DB3", {"abcdefg"}},
          Case{text + 2 * (entry_size + text), "DB4", {"abcdefg"}}}) {
        // Entries kept by one case would show up in the next one's index, so each starts afresh,
        // and the pool is starved only after that.
        forget_lesson();
        starve(taskbase_pool, c.free_bytes);
        EXPECT_EQ(attach_taskbase("O:\\B.TB"), 0) << c.code;
        ASSERT_FALSE(reports.empty()) << c.code;
        EXPECT_EQ(reports.back(), std::string(c.code) + ": Out of memory (RAM)");
        // An entry joins the index only once its name is stored: in the third case the entry
        // itself got its memory, but nothing is kept.
        EXPECT_EQ(index_names(), c.kept) << c.code;
        EXPECT_EQ(unloaded_entry_count(), static_cast<int>(c.kept.size())) << c.code;
    }
}

TEST_F(TaskbaseTest, OutOfMemoryWhileLoadingLeavesTheEntryUnloaded) {
    write_file("base.tb", make_taskbase({{"abcdefg", 0xA3BD, -1, -1, 1, {"?q"}}}));
    struct Case {
        std::size_t free_bytes;
        const char* code;
    };
    // The same way of adding up: the task record fails first, then its name of 8 bytes, then the
    // line that holds the question.
    for (Case c : {Case{sizeof(TaskRecord), "DB9"}, Case{sizeof(TaskRecord) + 8, "DB10"},
                   Case{sizeof(TaskRecord) + 8 + sizeof(TextLine), "TA8"}}) {
        forget_lesson();
        ASSERT_EQ(attach_taskbase("O:\\BASE.TB"), 1);
        // Starved after attaching, so that only the load runs short.
        starve(task_pool, c.free_bytes);
        EXPECT_EQ(load_task(*taskbase_index()), nullptr) << c.code;
        ASSERT_FALSE(reports.empty()) << c.code;
        EXPECT_EQ(reports.back(), std::string(c.code) + ": Out of memory (RAM)");
        // A half-built task never reaches the chain, and the offset checked next is still there
        // for another try.
        EXPECT_EQ(first_task(), nullptr) << c.code;
        EXPECT_NE(taskbase_index()->body_offset, 0u) << c.code;
    }
}

}  // namespace
}  // namespace tarvo::player
