// The task list: building it, running through it, and INS, ADD, DEL, RAND,
// GLUE and UNG.
#include "player/directives/task_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "player/directives/task_list_directives.h"
#include "player/directives/task_list_state.h"
#include "tests/harness/taskbase_writer.h"
#include "tests/lesson/content_fixture.h"

namespace tarvo::player {
namespace {

using testing::make_taskbase;
using testing::TaskbaseTask;
using Names = std::vector<std::string>;

// Drives the task list through its functions, with no window involved, and compares the names and
// numbers that result. A task can stand in the run list, in the added list that takes over when
// the run ends, in the done list or in the reserve, and an attached taskbase adds an index of
// entries that become lesson tasks when first scheduled. A test calls start() first, then attach()
// if it needs an index, then the operations. run_lesson() plays the lesson loop, calling
// next_task() and finish_task() in turn until nothing is left.
class TaskListTest : public testing::ContentFixture {
protected:
    // Loads the script and builds its task list.
    void start(std::string_view script) {
        // Lets one test call start() several times without tasks, lists or an index left from the
        // script before.
        forget_lesson();
        // A failed ASSERT in a helper leaves only the helper, so the test itself goes on and
        // reports further failures.
        ASSERT_EQ(load(script), 1);
        ASSERT_EQ(build_task_list(first_task()), 1);
    }

    // Runs the lesson the way the lesson loop does when every task is
    // answered: the names in running order. `during` acts as the text of
    // the named task would.
    Names run_lesson(const std::map<std::string, std::function<void()>>& during = {}) {
        Names order;
        // The limit of 100 tasks turns a list that never runs dry into a test failure instead of a
        // hang.
        for (int guard = 0; guard < 100; ++guard) {
            TaskRecord* t = next_task();
            if (!t) return order;
            order.emplace_back(t->name);
            // The hook runs while its task is still the current one, between next_task() and
            // finish_task(). Tasks it inserts go in front of that task and so come up as soon as
            // it is finished.
            if (auto hook = during.find(t->name); hook != during.end()) hook->second();
            finish_task(t);
        }
        ADD_FAILURE() << "the lesson does not end";
        return order;
    }

    Names run_names() { return names_of(run_list_tasks()); }
    Names added_names() { return names_of(added_list_tasks()); }
    std::vector<int> run_numbers() {
        std::vector<int> numbers;
        for (TaskRecord* t : run_list_tasks()) numbers.push_back(t->number);
        return numbers;
    }

    // Writes a taskbase with one answerable task for each name and attaches it. The tests do this
    // after start(), and again after each further start().
    void attach(std::string_view file, const std::vector<std::string>& names) {
        std::vector<TaskbaseTask> tasks;
        for (const std::string& name : names) tasks.push_back({name, 0xA3BD, -1, -1, 1, {"+x"}});
        write_file(file, make_taskbase(tasks));
        ASSERT_EQ(attach_taskbase("O:\\" + std::string(file)), 1);
    }
};

// Every task has a right answer unless told, so every scored task is numbered.
constexpr const char* five_with_end = "#t1\n+x\n#t2\n+x\n#t3\n+x\n#end\n#t4\n+x\n#t5\n+x\n";

// A reserve task carries number 0 until it is used. The random INS puts t4 or t5 in front of t1,
// which has not run yet, so the chosen task takes over number 1 and one task is left in reserve.
TEST_F(TaskListTest, TheRunStopsBeforeTheEndTaskAndTheTasksAfterItFormTheReserve) {
    start(five_with_end);
    EXPECT_EQ(run_names(), (Names{"t1", "t2", "t3"}));
    EXPECT_EQ(run_numbers(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(names_of(reserve_tasks()), (Names{"t4", "t5"}));
    EXPECT_EQ(reserve_count(), 2);
    EXPECT_EQ(end_task(), task("end"));
    EXPECT_EQ(task("t4")->number, 0);

    EXPECT_EQ(random_tasks({"INS"}), 1);
    TaskRecord* next = next_task();
    ASSERT_NE(next, nullptr);
    // Which of the two is drawn is left open; only the number and the count are fixed.
    EXPECT_TRUE(next == task("t4") || next == task("t5"));
    EXPECT_EQ(next->number, 1);
    EXPECT_EQ(reserve_count(), 1);
}

// Task 0 without an answer keeps number 0, display-only d and unscored e get -1, and the count
// goes on with f as 2.
TEST_F(TaskListTest, ATaskNamedZeroStartsTheRunAndTheTasksBeforeItAreTheReserve) {
    start("#a\n+x\n#b\n+x\n#0\n/welcome\n#c\n+x\n#d\n/display only\n#e <NOSC>\n+x\n#f\n+x\n");
    EXPECT_EQ(run_names(), (Names{"0", "c", "d", "e", "f"}));
    EXPECT_EQ(run_numbers(), (std::vector<int>{0, 1, -1, -1, 2}));
    EXPECT_EQ(names_of(reserve_tasks()), (Names{"a", "b"}));
    EXPECT_EQ(reserve_count(), 2);
    EXPECT_EQ(end_task(), nullptr);

    // Here task 0 has a right answer and is numbered 1. With both a 0 and an end task, a belongs
    // neither to the run nor to the reserve.
    start("#a\n#0\n+x\n#c\n+x\n#end\n#r\n");
    EXPECT_EQ(run_numbers(), (std::vector<int>{1, 2}));
    EXPECT_EQ(names_of(reserve_tasks()), Names{"r"});  // the tasks after the end task win
}

TEST_F(TaskListTest, ALessonWithoutTasksHasNothingToRun) {
    start("C no tasks\n");
    EXPECT_EQ(next_task(), nullptr);
    EXPECT_EQ(end_task(), nullptr);
}

TEST_F(TaskListTest, InsertedTasksRunNextInTheOrderWritten) {
    start("#t1\n+x\n#t2\n+x\n#end\n#r1\n+x\n#r2\n+x\n");
    EXPECT_EQ(run_lesson({{"t1",
                           [] {
                               insert_tasks({"r1", "r2"});
                           }}}),
              (Names{"t1", "r1", "r2", "t2"}));

    // Tasks of the run list inserted again run once: finished tasks are skipped.
    start("#t1\n+x\n#t2\n+x\n#t3\n+x\n#t4\n+x\n");
    // After the insertion the list holds t2 and t3 twice. The second copies are passed over
    // because their tasks are finished by then.
    EXPECT_EQ(run_lesson({{"t1",
                           [] {
                               insert_tasks({"t2", "t3"});
                           }}}),
              (Names{"t1", "t2", "t3", "t4"}));
}

// INS walks a range backwards from its end and ADD walks it forwards, yet both leave the tasks in
// written order. The direction shows when the end is unknown: INS has no place to start, while ADD
// runs on to the last task. Blanks around a name are ignored.
TEST_F(TaskListTest, RangesRunInTheOrderWritten) {
    constexpr const char* script = "#a\n#b\n#end\n#t2\n#t3\n#t4\n#t5\n";
    struct Case {
        std::function<void()> directive;
        Names order;
    };
    const Case cases[] = {
        {[] { insert_tasks({"t2--t4"}); }, {"a", "t2", "t3", "t4", "b"}},
        {[] { append_tasks({"t2--t4"}); }, {"a", "b", "t2", "t3", "t4"}},
        {[] { insert_tasks({"t3--t3"}); }, {"a", "t3", "b"}},
        {[] {
             insert_tasks({" t5 ", "t2--t3"});
         },
         {"a", "t5", "t2", "t3", "b"}},
        {[] {
             append_tasks({"t4--t5", "t2"});
         },
         {"a", "b", "t4", "t5", "t2"}},
        {[] { insert_tasks({"t2--t9"}); }, {"a", "b"}},              // INS starts at t9: nowhere
        {[] { append_tasks({"t4--t9"}); }, {"a", "b", "t4", "t5"}},  // ADD walks on to the end
    };
    for (const Case& c : cases) {
        // Each case needs a new lesson, as the tasks finished in the one before would be skipped.
        start(script);
        EXPECT_EQ(run_lesson({{"a", c.directive}}), c.order);
    }
}

// The walk follows the lesson's tasks and not one list, so ADD also picks up 0 and x, which
// already stand in the run list.
TEST_F(TaskListTest, ARangeThatCannotReachItsEndStopsAtTheEndOfTheChain) {
    start("#t1\n#t2\n#t3\n#0\n#x\n");
    insert_tasks({"t3--t1"});  // backwards from t1 never meets t3
    EXPECT_EQ(run_names(), (Names{"t1", "0", "x"}));
    append_tasks({"t3--t1"});  // forwards from t3 never meets t1
    EXPECT_EQ(added_names(), (Names{"t3", "0", "x"}));
}

// Loading an index entry also adds it to the lesson's tasks, so a walk that goes on through them
// could meet the same entry again.
TEST_F(TaskListTest, ARangeIntoATaskbaseNeverActsOnATaskTwice) {
    start("#a\n#L\n");
    attach("base.tb", {"e1", "e2"});
    insert_tasks({"L--e2"});
    Names run = run_names();
    std::set<std::string> distinct(run.begin(), run.end());
    // A name that occurs twice makes the set smaller than the list.
    EXPECT_EQ(distinct.size(), run.size());
    EXPECT_TRUE(distinct.count("e1") && distinct.count("e2"));
    EXPECT_LT(std::find(run.begin(), run.end(), "e1"), std::find(run.begin(), run.end(), "e2"));

    // From the script's last task the index follows: L, then e1.
    start("#a\n#L\n");
    attach("base.tb", {"e1", "e2"});
    insert_tasks({"L--e1"});
    EXPECT_EQ(run_names(), (Names{"L", "e1", "a", "L"}));
}

// With two tasks finished, n3 is current with number 3. The inserted r takes the 3 and n3 to n5
// move up to 4, 5 and 6, while s has no answers, gets -1 and uses up no number.
TEST_F(TaskListTest, AnInsertedNumberedTaskTakesTheNumberOfTheTaskAfterIt) {
    start("#n1\n+x\n#n2\n+x\n#n3\n+x\n#n4\n+x\n#n5\n+x\n#end\n#r\n+x\n#s\n/no answers\n");
    finish_task(next_task());
    finish_task(next_task());
    ASSERT_EQ(next_task(), task("n3"));
    insert_tasks({"r", "s"});
    EXPECT_EQ(run_names(), (Names{"r", "s", "n3", "n4", "n5"}));
    EXPECT_EQ(run_numbers(), (std::vector<int>{3, -1, 4, 5, 6}));
    EXPECT_EQ(reserve_count(), 0);
}

// Both a and b are finished when c schedules them again; a is skipped and b runs a second time
// because of its REP option.
TEST_F(TaskListTest, AFinishedTaskScheduledAgainRunsOnlyWithRep) {
    start("#a\n+x\n#b <REP>\n+x\n#c\n+x\n");
    EXPECT_EQ(run_lesson({{"c", [] { insert_tasks({"a", "b"}); }}}), (Names{"a", "b", "c", "b"}));
}

// The end task goes in front of the current one, so once a is finished the run stops there and b
// and c are never reached. Tasks waiting in the added list still run, and the name is found in
// capitals too.
TEST_F(TaskListTest, InsertingEndEndsTheRunListAndTheAddedListFollows) {
    constexpr const char* script = "#a\n#b\n#c\n#end\n#r\n";
    start(script);
    EXPECT_EQ(run_lesson({{"a", [] { insert_tasks({"end"}); }}}), Names{"a"});
    start(script);
    EXPECT_EQ(run_lesson({{"a",
                           [] {
                               append_tasks({"r"});
                               insert_tasks({"END"});
                           }}}),
              (Names{"a", "r"}));
}

// Waiting tasks leave the reserve at once but are numbered only when they become the run list.
// Numbering then starts again at 1 and passes over r2, which has no answers.
TEST_F(TaskListTest, TheAddedListIsRenumberedWhenItTakesOver) {
    start("#a\n+x\n#b\n+x\n#end\n#r1\n+x\n#r2\n/none\n#r3\n+x\n");
    append_tasks({"r1--r3"});
    EXPECT_EQ(task("r1")->number, -1);  // waiting: no number yet
    EXPECT_EQ(reserve_count(), 0);
    finish_task(next_task());
    finish_task(next_task());
    ASSERT_EQ(next_task(), task("r1"));
    EXPECT_EQ(run_numbers(), (std::vector<int>{1, -1, 2}));
    EXPECT_TRUE(added_list_tasks().empty());
}

// Passing turns the list round by one place and passing back turns it the other way, even past the
// starting order. With a single task both leave the list as it is.
TEST_F(TaskListTest, PassingMovesTheCurrentTaskToTheEndAndBack) {
    start("#a\n#b\n#c\n");
    pass_task();
    EXPECT_EQ(run_names(), (Names{"b", "c", "a"}));
    pass_back();
    EXPECT_EQ(run_names(), (Names{"a", "b", "c"}));
    pass_back();
    EXPECT_EQ(run_names(), (Names{"c", "a", "b"}));
    // Here a is not the current task, so finishing has to find it inside the list.
    finish_task(task("a"));
    EXPECT_EQ(run_names(), (Names{"c", "b"}));
    EXPECT_EQ(names_of(done_list_tasks()), Names{"a"});

    start("#only\n");
    pass_task();
    pass_back();
    EXPECT_EQ(run_names(), Names{"only"});
}

TEST_F(TaskListTest, DeletingANumberedTaskClosesTheGapInTheRisingNumbers) {
    constexpr const char* script = "#a\n+x\n#b\n+x\n#c\n+x\n#d\n/none\n#e\n+x\n";
    start(script);
    delete_tasks({"b"});
    EXPECT_EQ(run_names(), (Names{"a", "c", "d", "e"}));
    EXPECT_EQ(run_numbers(), (std::vector<int>{1, 2, -1, 3}));

    start(script);
    delete_tasks({"d"});  // unnumbered: the numbers stay
    EXPECT_EQ(run_numbers(), (std::vector<int>{1, 2, 3, 4}));

    start(script);
    // The numbers are now 2 3 -1 4 1. Deleting c, number 3, lowers e from 4 to 3, but a keeps its
    // 1 because the numbers no longer rise there.
    pass_task();  // b c d e a: a keeps number 1 at the end
    delete_tasks({"c"});
    EXPECT_EQ(run_names(), (Names{"b", "d", "e", "a"}));
    EXPECT_EQ(run_numbers(), (std::vector<int>{2, -1, 3, 1}));
}

// One name is looked for in turn in the run list, the added list and the reserve. The run list is
// never left empty by a deletion: its last task goes only if the added list can take its place.
TEST_F(TaskListTest, DeletingLooksInTheRunListTheAddedListAndTheReserve) {
    start("#a\n+x\n#end\n#r1\n+x\n#r2\n+x\n#r3\n+x\n");
    append_tasks({"r1", "r2"});
    delete_tasks({"r2"});
    EXPECT_EQ(added_names(), Names{"r1"});
    delete_tasks({"r3"});
    // The -1 marks a reserve task as used up, where a waiting one has 0. That is why the second
    // deletion of r3 does not lower the count again.
    EXPECT_EQ(task("r3")->number, -1);
    EXPECT_EQ(reserve_count(), 0);
    delete_tasks({"r3"});
    EXPECT_EQ(reserve_count(), 0);  // dropped once only
    // The last task of the run list makes way for the added list.
    delete_tasks({"a"});
    EXPECT_EQ(run_names(), Names{"r1"});
    EXPECT_EQ(run_numbers(), std::vector<int>{1});
    // Without an added list it stays.
    delete_tasks({"r1"});
    EXPECT_EQ(run_names(), Names{"r1"});
}

// The range takes b and c out of the run list and goes on to e1 in the index. A dropped entry
// stays linked there with a body offset of 0, so the entries behind it can still be reached.
TEST_F(TaskListTest, DeleteRangesWalkFromTheScriptIntoTheIndex) {
    start("#a\n#b\n#c\n");
    attach("base.tb", {"e1", "e2"});
    delete_tasks({"b--e1"});
    EXPECT_EQ(run_names(), Names{"a"});
    EXPECT_EQ(taskbase_index()->body_offset, 0u);
    EXPECT_NE(taskbase_index()->next->body_offset, 0u);
    EXPECT_EQ(unloaded_entry_count(), 1);
}

// Follows one index through loading and dropping. The count of unloaded entries goes from 3 to 2
// when e1 is loaded, to 1 when e2 is dropped and to 0 when RAND takes e3.
TEST_F(TaskListTest, IndexEntriesAreFoundByNameAndLoadedOnce) {
    start("#a\n+x\n#b\n+x\n");
    attach("base.tb", {"e1", "e2", "e3"});
    insert_tasks({"E1"});  // the index is searched without regard to case
    EXPECT_EQ(run_names(), (Names{"e1", "a", "b"}));
    // The loaded e1 goes in front of a and takes over number 1, and a and b move up by one.
    EXPECT_EQ(run_numbers(), (std::vector<int>{1, 2, 3}));
    append_tasks({"e1"});  // now a lesson task: no second load
    EXPECT_EQ(task_names(), (Names{"a", "b", "e1"}));
    delete_tasks({"E2"});  // DEL compares exactly
    EXPECT_EQ(unloaded_entry_count(), 2);
    delete_tasks({"e2"});
    EXPECT_EQ(unloaded_entry_count(), 1);
    // A dropped entry is invisible to INS, ADD and RAND.
    insert_tasks({"e2"});
    append_tasks({"e2"});
    // Nine tasks are asked for, but e3 is the only candidate left; asking for too many is no
    // error.
    EXPECT_EQ(random_tasks({"9", "ADD"}), 1);
    EXPECT_EQ(added_names(), (Names{"e1", "e3"}));
    EXPECT_EQ(task_names(), (Names{"a", "b", "e1", "e3"}));
    EXPECT_EQ(unloaded_entry_count(), 0);
}

// The draw depends on the clock, so the same lesson is run at two clock readings. Both tasks must
// be scheduled each time, and the two runs must give the two possible orders.
TEST_F(TaskListTest, RandAddWithTwoCandidatesAppendsBothInClockOrder) {
    std::set<Names> orders;
    for (int step = 0; step < 2; ++step) {
        start("#a\n#end\n#r1\n#r2\n");
        EXPECT_EQ(random_tasks({"5", "ADD"}), 1);
        Names added = added_names();
        EXPECT_EQ(std::set<std::string>(added.begin(), added.end()),
                  (std::set<std::string>{"r1", "r2"}));
        EXPECT_EQ(added.size(), 2u);
        EXPECT_EQ(reserve_count(), 0);
        orders.insert(added);
        machine_.clock->advance_ms(1);  // 1193 ticks: the first draw changes
    }
    EXPECT_EQ(orders.size(), 2u);
}

// A range may begin in the reserve and end in the index, and one with an unknown end runs to the
// last entry. An unknown start gives no candidates, and neither does a start outside the index
// when GLUE is given. The directive counts as handled even if nothing is scheduled.
TEST_F(TaskListTest, RandChoosesAmongTheRangeOrTheIndex) {
    constexpr const char* script = "#a\n#end\n#r1\n#r2\n#r3\n";
    struct Case {
        std::vector<std::string> arguments;
        std::set<std::string> scheduled;
    };
    const Case cases[] = {
        {{"9", "ADD", "r2--e1"}, {"r2", "r3", "e1"}},
        {{"9", "ADD", "r1--r2"}, {"r1", "r2"}},
        {{"9", "ADD", "e2--zz"}, {"e2", "e3"}},
        {{"9", "ADD", "GLUE"}, {"e1", "e2", "e3"}},
        {{"9", "ADD", "GLUE", "r1--e2"}, {}},  // with GLUE the start must be in the index
        {{"9", "ADD", "nowhere--r3"}, {}},
        {{"0", "ADD"}, {}},
    };
    for (const Case& c : cases) {
        start(script);
        attach("base.tb", {"e1", "e2", "e3"});
        EXPECT_EQ(random_tasks(c.arguments), 1);
        Names added = added_names();
        EXPECT_EQ(std::set<std::string>(added.begin(), added.end()), c.scheduled)
            << ::testing::PrintToString(c.arguments);
        // The set above hides repeats, so the length is compared as well to catch a task scheduled
        // twice.
        EXPECT_EQ(added.size(), c.scheduled.size());
    }
    // Reserve tasks already used are no candidates.
    start(script);
    insert_tasks({"r1"});
    random_tasks({"9", "ADD"});
    EXPECT_EQ(added_names().size(), 2u);
}

// The count is optional and defaults to 1. INS may be spelled longer, as in INSERT, but ADDS,
// lower-case ins and the shorter IN are refused.
TEST_F(TaskListTest, RandArguments) {
    struct Case {
        std::vector<std::string> arguments;
        // When this is false the fields after it are not compared, since there is no request to
        // look at.
        bool handled;
        int count;
        RandomTarget target;
        bool glue_only;
    };
    const Case cases[] = {
        {{"INS"}, true, 1, RandomTarget::insert, false},
        {{"3", "INSERT"}, true, 3, RandomTarget::insert, false},
        {{"2", "ADD", "GLUE", "a--b"}, true, 2, RandomTarget::append, true},
        {{"ADDS"}, false, 0, RandomTarget::insert, false},
        {{"2", "ins"}, false, 0, RandomTarget::insert, false},
        {{"IN"}, false, 0, RandomTarget::insert, false},
        {{}, false, 0, RandomTarget::insert, false},
    };
    for (const Case& c : cases) {
        std::optional<RandomRequest> request = parse_random_request(c.arguments);
        ASSERT_EQ(request.has_value(), c.handled) << ::testing::PrintToString(c.arguments);
        if (!request) continue;
        EXPECT_EQ(request->count, c.count);
        EXPECT_EQ(request->target, c.target);
        EXPECT_EQ(request->glue_only, c.glue_only);
    }
    // A refused argument list gives 0, unlike a valid request that finds no candidates, which
    // gives 1.
    EXPECT_EQ(random_tasks({"ANY"}), 0);
    auto request = parse_random_request({"2", "ADD", "GLUE", "a--b"});
    ASSERT_TRUE(request && request->range);
    EXPECT_EQ(request->range->from, "a");
    EXPECT_EQ(request->range->to, "b");
}

// An empty file name fails without a report, and a missing file fails with one, so the list of
// reports holds exactly one entry. The file is written in lower case and found through an
// upper-case path.
TEST_F(TaskListTest, GlueAttachesFromTheLessonDirectoryAndUngDetaches) {
    start("#a\n");
    write_file("tarvo/c1/base.tb", make_taskbase({{"e1", 0xA3BD, -1, -1, 1, {"+x"}}}));
    EXPECT_EQ(glue_taskbase("O:", "\\TARVO\\C1", ""), 0);
    EXPECT_EQ(glue_taskbase("O:", "\\TARVO\\C1", "none.tb"), 0);
    EXPECT_EQ(reports, Names{"DB1: Cannot open O:\\TARVO\\C1\\none.tb"});
    EXPECT_EQ(glue_taskbase("O:", "\\TARVO\\C1", "base.tb"), 1);
    EXPECT_EQ(index_names(), Names{"e1"});
    insert_tasks({"e1"});
    unglue_taskbases();
    EXPECT_EQ(taskbase_index(), nullptr);
    EXPECT_EQ(unloaded_entry_count(), 0);
    // Detaching removes the index but not e1, which had been loaded before and is now a task of
    // the lesson.
    EXPECT_EQ(task_names(), (Names{"a", "e1"}));
}

// One list operation together with the code its failure must report; the action is run only after
// the pool has been starved.
struct MemoryCase {
    std::function<void()> action;
    const char* code;
};

// Each place that allocates a node reports its own code, so the tests starve the pool at a chosen
// point and look at the last report.
TEST_F(TaskListTest, EachNodeAllocationHasItsOwnOutOfMemoryMessage) {
    constexpr std::size_t node = sizeof(ListNode);
    // Building "a b 0 c": the first run node, the first reserve node, the
    // reserve node of b, then the run node of c.
    struct BuildCase {
        std::size_t free_bytes;
        const char* code;
    };
    // A limit of n nodes lets n - 1 through. With two, the run node of the first task is made and
    // the first reserve node fails with TL2; the third and fourth nodes share TL3.
    for (BuildCase c : {BuildCase{node, "TL1"}, BuildCase{2 * node, "TL2"},
                        BuildCase{3 * node, "TL3"}, BuildCase{4 * node, "TL3"}}) {
        forget_lesson();
        ASSERT_EQ(load("#a\n#b\n#0\n#c\n"), 1);
        // Starving comes after loading and touches only the list nodes, so the script itself still
        // loads.
        starve(task_list_pool, c.free_bytes);
        EXPECT_FALSE(build_task_list(first_task())) << c.code;
        ASSERT_FALSE(reports.empty()) << c.code;
        EXPECT_EQ(reports.back(), std::string(c.code) + ": Out of memory (RAM)");
    }

    // In these cases the added list is still empty, so TL5 and DB6 stand for its first node, for a
    // script task and for an index entry.
    const MemoryCase cases[] = {
        {[] { insert_tasks({"r"}); }, "TL4"},
        {[] { append_tasks({"r"}); }, "TL5"},
        {[] { append_tasks({"e1"}); }, "DB6"},
        {[] { insert_tasks({"e1"}); }, "DB5"},
    };
    for (const MemoryCase& c : cases) {
        start("#a\n#end\n#r\n#s\n");
        attach("base.tb", {"e1"});
        starve(task_list_pool, 1);
        c.action();
        ASSERT_FALSE(reports.empty()) << c.code;
        EXPECT_EQ(reports.back(), std::string(c.code) + ": Out of memory (RAM)");
    }
    for (const char* code : {"TL6", "DB7"}) {
        start("#a\n#end\n#r\n#s\n");
        attach("base.tb", {"e1"});
        // This node has to be made before the pool is starved. With s already waiting, the next
        // append goes behind an existing node and reports TL6 or DB7 instead of TL5 or DB6.
        append_tasks({"s"});
        starve(task_list_pool, 1);
        append_tasks({code == std::string("TL6") ? "r" : "e1"});
        ASSERT_FALSE(reports.empty()) << code;
        EXPECT_EQ(reports.back(), std::string(code) + ": Out of memory (RAM)");
    }
}

// Before clearing, each list has something in it: t2 and t3 are in the run, t4 is added, t1 is
// done and t5 is in reserve. The block count of 0 shows that the nodes were given back and not
// merely unlinked.
TEST_F(TaskListTest, ClearingEmptiesEveryListAndReleasesTheNodes) {
    start(five_with_end);
    append_tasks({"t4"});
    finish_task(next_task());
    clear_task_lists();
    EXPECT_TRUE(run_list_tasks().empty());
    EXPECT_TRUE(added_list_tasks().empty());
    EXPECT_TRUE(done_list_tasks().empty());
    EXPECT_TRUE(reserve_tasks().empty());
    EXPECT_EQ(reserve_count(), 0);
    EXPECT_EQ(pool_block_count(task_list_pool), 0);
    EXPECT_EQ(next_task(), nullptr);
}

}  // namespace
}  // namespace tarvo::player
