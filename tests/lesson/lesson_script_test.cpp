// The lesson script loader: line kinds, header, options, answers, feedback,
// special tasks and its messages.
#include "lesson/lesson_script.h"

#include <gtest/gtest.h>

#include <string>

#include "lesson/task_lines.h"
#include "tests/lesson/content_fixture.h"

namespace tarvo::player {
namespace {

using testing::ContentFixture;

// Loads short scripts and checks the task records they leave behind: names, options, counts,
// texts, answers and feedback. Most tests pass the script as bytes through the fixture's load and
// read the result from first_task or by name, while two go through load_script and a DOS path. A
// later load replaces the tasks of an earlier one, which the table-driven tests rely on when they
// load case after case. Failures are read from the fixture's recorded reports, and the
// out-of-memory test first fills the pool to a chosen number of bytes.
class LessonScriptTest : public ContentFixture {};

TEST_F(LessonScriptTest, AScriptWithoutTaskLinesLoadsWithNoTasks) {
    EXPECT_EQ(load("C  A title\nsome comment\n@<NOSC>\n"), 1);
    EXPECT_EQ(first_task(), nullptr);
    EXPECT_EQ(end_task(), nullptr);
    // An empty script is no error either: it loads with result 1 and no tasks.
    EXPECT_EQ(load(""), 1);
    EXPECT_EQ(first_task(), nullptr);
    EXPECT_TRUE(reports.empty());
}

TEST_F(LessonScriptTest, AHeaderLineBeginningWithLogAsksForCapture) {
    EXPECT_EQ(load("C Title\n  LOG answers\n#t\n"), 1);
    EXPECT_TRUE(script_log_answers());
    // The first script switched capture on, so this load also has to switch it off again.
    EXPECT_EQ(load("C Title\nlog\n#t\nLOG after the header\n"), 1);
    EXPECT_FALSE(script_log_answers());  // compared with case, and only in the header
}

TEST_F(LessonScriptTest, TasksAreLoadedInFileOrderWithTheirLines) {
    ASSERT_EQ(load("C Title\n"
                   "! header directions are ignored\n"
                   "#  first task  <SCO>\n"
                   "!Read this.\n"
                   "   / Some text  \n"
                   "?What?\n"
                   "?Really?\n"
                   "+yes;Right!\n"
                   "-no\n"
                   "* a comment\n"
                   "\n"
                   "#second\n"
                   "/more\n"),
              1);
    // Blanks around the name and the option brackets are cut off, but the blank inside the name
    // stays.
    EXPECT_EQ(task_names(), (std::vector<std::string>{"first task", "second"}));
    TaskRecord* first = task("first task");
    ASSERT_NE(first, nullptr);
    // The `!` line ahead of the first `#` belongs to no task, so only one direction is left.
    EXPECT_EQ(texts(first->directions), std::vector<std::string>{"Read this."});
    // Blanks before the kind character and at the end of the line go; the one right after the `/`
    // is part of the text.
    EXPECT_EQ(texts(first->texts), std::vector<std::string>{" Some text"});
    EXPECT_EQ(texts(first->questions), (std::vector<std::string>{"What?", "Really?"}));
    EXPECT_EQ(patterns(first->right_answers), std::vector<std::string>{"yes"});
    EXPECT_EQ(texts(first->right_answers->feedback), std::vector<std::string>{"Right!"});
    EXPECT_EQ(patterns(first->wrong_answers), std::vector<std::string>{"no"});
    EXPECT_EQ(first->wrong_answers->feedback, nullptr);
    EXPECT_EQ(first->number, 0);
    EXPECT_EQ(first->right_answers->given, 0);
    EXPECT_EQ(texts(task("second")->texts), std::vector<std::string>{"more"});
}

struct OptionCase {
    const char* script;
    TaskOptions options;
    std::int16_t give_count;
    std::int16_t all_count;
    std::int16_t max_attempts;
};

TEST_F(LessonScriptTest, TaskOptionsFollowTheKeywordTable) {
    // Each case starts from the defaults 0xA3BD, 1, -1 and -1. In the third, NOSC clears 0x0001
    // and ALL sets 0x0800, which gives 0xABBC, while the 2 and the 3 go to all_count and
    // max_attempts. ANY 3 stores its number without setting 0x0800. A missing or zero number
    // leaves the count at its default here, and 99999 is held at 32767, the largest value of the
    // 16-bit field.
    const OptionCase cases[] = {
        {"#t", 0xA3BD, 1, -1, -1},
        {"#t <NOSC>", 0xA3BC, 1, -1, -1},
        {"#12 <NOSC><ALL 2><MAX 3>", 0xABBC, 1, 2, 3},
        {"#t <NOCOMP>", 0xA39D, 1, -1, -1},  // NOC comes first: CAP goes, COMP stays clear
        {"#t <COMP><NOCO>", 0xA79D, 1, -1, -1},
        {"#t <NOD><DISPLAY>", 0xA3BD, 1, -1, -1},  // D takes every token beginning with D
        {"#t <NOD>", 0xA3AD, 1, -1, -1},
        {"#t <MAX 10>", 0xA3BD, 1, -1, 10},  // MAX never touches the options
        {"#t <MAX 0>", 0xA3BD, 1, -1, -1},
        {"#t <MAX>", 0xA3BD, 1, -1, -1},
        {"#t <ALL 0>", 0xABBD, 1, -1, -1},
        {"#t <ALL>", 0xABBD, 1, -1, -1},
        {"#t <ANY 3>", 0xA3BD, 1, 3, -1},
        {"#t <GIVE 3>", 0xA3BD, 3, -1, -1},
        {"#t <GIVE3>", 0xA3BD, 3, -1, -1},
        {"#t <NOGIVE>", 0x23BD, 1, -1, -1},
        {"#t <NOTERM 2>", 0x23BD, 2, -1, -1},  // TERM rows act as GIVE rows
        {"#t <TERM>", 0xA3BD, 1, -1, -1},
        {"#t <  REP ><BLA><LEN><RTOL><POS>", 0xD3FF, 1, -1, -1},
        {"#t <NOPA><NOSH><NOA><NOPU><NOPR><STR><NOR>", 0xA031, 1, -1, -1},
        {"#t <nosc><XYZ><  >", 0xA3BD, 1, -1, -1},  // lower case and unknown tokens are ignored
        {"#t NOSC>", 0xA3BD, 1, -1, -1},            // no `<`: no options
        {"#t <GIVE 99999>", 0xA3BD, 32767, -1, -1},
    };
    for (const OptionCase& c : cases) {
        ASSERT_EQ(load(c.script), 1) << c.script;
        TaskRecord* t = first_task();
        // Stops the test before a missing task would be dereferenced below.
        ASSERT_NE(t, nullptr) << c.script;
        EXPECT_EQ(t->options, c.options) << c.script;
        EXPECT_EQ(t->give_count, c.give_count) << c.script;
        EXPECT_EQ(t->all_count, c.all_count) << c.script;
        EXPECT_EQ(t->max_attempts, c.max_attempts) << c.script;
    }
    ASSERT_EQ(load("#12 <NOSC><ALL 2><MAX 3>"), 1);
    EXPECT_STREQ(first_task()->name, "12");
}

TEST_F(LessonScriptTest, OptionLinesChangeTheDefaultsForLaterTasksOnly) {
    // Defaults build up from one `@` line to the next: b still has GIVE 2 from the first line,
    // while SCO brings back the bit that NOSC cleared. On a task line, a keyword without a number
    // keeps the current default, so c stays at 2, 3 and 5. On an `@` line, GIVE without a number
    // goes back to 1, and MAX 0 and ALL 0 go back to -1, though the ALL option itself stays set in
    // d.
    ASSERT_EQ(load("@<NOSC><GIVE 2>\n"
                   "#a\n"
                   "@ anything before the first bracket <SCO><MAX 5><ALL 3>\n"
                   "#b\n"
                   "#c <GIVE><MAX><ALL>\n"
                   "@<GIVE><MAX 0><ALL 0>\n"
                   "@NOSC\n"  // no `<`: nothing changes
                   "#d <GIVE>\n"),
              1);
    struct Expected {
        const char* name;
        TaskOptions options;
        std::int16_t give_count, all_count, max_attempts;
    };
    for (Expected e : {Expected{"a", 0xA3BC, 2, -1, -1}, Expected{"b", 0xABBD, 2, 3, 5},
                       Expected{"c", 0xABBD, 2, 3, 5}, Expected{"d", 0xABBD, 1, -1, -1}}) {
        TaskRecord* t = task(e.name);
        ASSERT_NE(t, nullptr) << e.name;
        EXPECT_EQ(t->options, e.options) << e.name;
        EXPECT_EQ(t->give_count, e.give_count) << e.name;
        EXPECT_EQ(t->all_count, e.all_count) << e.name;
        EXPECT_EQ(t->max_attempts, e.max_attempts) << e.name;
    }
}

TEST_F(LessonScriptTest, DefaultsStartOverWithEveryScript) {
    ASSERT_EQ(load("@<NOSC><GIVE 4><MAX 2>\n#a\n"), 1);
    // This script has no `@` line, so anything left of NOSC, GIVE 4 or MAX 2 would show in its
    // task.
    ASSERT_EQ(load("#a\n"), 1);
    EXPECT_EQ(first_task()->options, 0xA3BD);
    EXPECT_EQ(first_task()->give_count, 1);
    EXPECT_EQ(first_task()->max_attempts, -1);
}

struct AnswerCase {
    const char* text;  // after the kind character
    const char* pattern;
    const char* feedback;  // nullptr: none
};

TEST_F(LessonScriptTest, AnswerLinesSplitAtTheFirstUnprotectedSemicolon) {
    // The split falls at the first semicolon that is neither the first character nor inside a
    // Ctrl-B pair. A Ctrl-B that is never closed protects the rest of the text, so `;a` after it
    // stays in the pattern. Blanks around the separator are kept, and later semicolons belong to
    // the feedback.
    const AnswerCase cases[] = {
        {"a\\;b", "a", "b"},        // the escaping backslash goes, the separator still splits
        {"a\\\\;b", "a\\\\", "b"},  // a doubled backslash stays
        {"a\\", "a", nullptr},      // also at the end of the text
        {"\x02"
         "a;b"
         "\x02"
         ";c",
         "\x02"
         "a;b"
         "\x02",
         "c"},
        {"\x02;a", "\x02;a", nullptr},  // Ctrl-B as the first character still protects
        {";a;b", ";a", "b"},            // the first character is never the separator
        {"a;", "a", nullptr},
        {"yes ; Right! ; really", "yes ", " Right! ; really"},
        {"plain", "plain", nullptr},
    };
    for (const AnswerCase& c : cases) {
        ASSERT_EQ(load("#t\n+" + std::string(c.text) + "\n"), 1) << c.text;
        AnswerEntry* answer = first_task()->right_answers;
        ASSERT_NE(answer, nullptr) << c.text;
        EXPECT_STREQ(answer->pattern, c.pattern) << c.text;
        if (c.feedback) {
            EXPECT_EQ(texts(answer->feedback), std::vector<std::string>{c.feedback}) << c.text;
        } else {
            // No feedback means a null list, not a list with one empty line; `a;` counts as none.
            EXPECT_EQ(answer->feedback, nullptr) << c.text;
        }
    }
}

TEST_F(LessonScriptTest, AGiveUpWrongAnswerClearsShow) {
    // Blanks and the tab inside the brackets do not matter, so this reads as a give-up answer, and
    // its feedback is split off as usual.
    ASSERT_EQ(load("#a\n- < GIVE\tUP > ;The answer was yes.\n"
                   "#b\n+<GIVEUP>\n"
                   "#c\n-<giveup>\n"),
              1);
    EXPECT_EQ(task("a")->options & TaskOption::SHO, 0);
    EXPECT_EQ(texts(task("a")->wrong_answers->feedback),
              std::vector<std::string>{"The answer was yes."});
    // SHO is set by default, so a task without a matching wrong answer still has it.
    EXPECT_NE(task("b")->options & TaskOption::SHO, 0);  // only wrong answers
    EXPECT_NE(task("c")->options & TaskOption::SHO, 0);  // compared with case
}

TEST_F(LessonScriptTest, FeedbackLinesGoToTheMostRecentAnswer) {
    // A feedback line before any answer is dropped. A new task does not reset the most recent
    // answer, so the `&` line under b still lands on `two` of task a until `+three` takes over.
    ASSERT_EQ(load("#a\n"
                   "&before any answer\n"
                   "+one;first\n"
                   "&second\n"
                   "-two\n"
                   "&on two\n"
                   "#b\n"
                   "&still on two\n"
                   "+three\n"),
              1);
    TaskRecord* a = task("a");
    EXPECT_EQ(texts(a->right_answers->feedback), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(texts(a->wrong_answers->feedback),
              (std::vector<std::string>{"on two", "still on two"}));
    EXPECT_EQ(task("b")->right_answers->feedback, nullptr);
}

TEST_F(LessonScriptTest, ALineOf300CharactersIsReadAsTwoLines) {
    std::string first_part = "/" + std::string(254, 'x');  // 255 characters
    // The `/` and 254 letters fill the first 255 characters. Reading starts afresh after them, so
    // the `?` becomes a kind character although no line break precedes it.
    ASSERT_EQ(load("#t\n" + first_part + "?the rest\n"), 1);
    EXPECT_EQ(texts(first_task()->texts), std::vector<std::string>{std::string(254, 'x')});
    EXPECT_EQ(texts(first_task()->questions), std::vector<std::string>{"the rest"});

    // CR LF counts as one character: a line of exactly 255 leaves an empty line.
    ASSERT_EQ(load("#t\r\n" + first_part + "\r\n+a\r\n"), 1);
    EXPECT_EQ(texts(first_task()->texts), std::vector<std::string>{std::string(254, 'x')});
    EXPECT_EQ(patterns(first_task()->right_answers), std::vector<std::string>{"a"});
}

TEST_F(LessonScriptTest, ALastLineWithoutALineBreakIsLoaded) {
    ASSERT_EQ(load("#t\r\n+last"), 1);
    EXPECT_EQ(patterns(first_task()->right_answers), std::vector<std::string>{"last"});
    ASSERT_EQ(load("#only"), 1);
    EXPECT_EQ(task_names(), std::vector<std::string>{"only"});
}

TEST_F(LessonScriptTest, TheLastTaskNamedEndIsNotedAsTheEndTask) {
    ASSERT_EQ(load("#a\n#End\n#b\n#END <NOSC>\n#c\n"), 1);
    EXPECT_EQ(task_names(), (std::vector<std::string>{"a", "End", "b", "END", "c"}));
    // The name is matched without regard to case and a later match replaces an earlier one. The
    // fixture's task() does compare case, so this is the fourth task and not `End`.
    EXPECT_EQ(end_task(), task("END"));
}

TEST_F(LessonScriptTest, ATaskLineWithoutANameStartsNoTask) {
    // After the nameless `#`, lines are dropped until the next named task. The `&lost` line must
    // not reach answer x of task a either, unlike a feedback line that follows a named task.
    ASSERT_EQ(load("#a\n!one\n+x\n#  <NOSC>\n!lost\n+lost\n&lost\n#b\n!two\n"), 1);
    EXPECT_EQ(task_names(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(texts(task("a")->directions), std::vector<std::string>{"one"});
    EXPECT_EQ(task("a")->right_answers->feedback, nullptr);
    EXPECT_EQ(texts(task("b")->directions), std::vector<std::string>{"two"});
}

TEST_F(LessonScriptTest, ReleasingForgetsEveryTask) {
    ASSERT_EQ(load("#a\n#end\n"), 1);
    release_tasks();
    EXPECT_EQ(first_task(), nullptr);
    EXPECT_EQ(end_task(), nullptr);
    // The blocks must go back to the pool; clearing the task pointers alone would leave a count
    // above 0.
    EXPECT_EQ(pool_block_count(4), 0);
}

TEST_F(LessonScriptTest, ScriptsAreReadThroughTheDrives) {
    // The file is written in lower case under the fixture's directory and opened by its upper-case
    // DOS path.
    write_dos_text("tarvo/c1/l1.lsn", "C Lesson one\n#t\n+yes\n");
    EXPECT_EQ(load_script("O:\\TARVO\\C1\\L1.LSN"), 1);
    EXPECT_EQ(patterns(first_task()->right_answers), std::vector<std::string>{"yes"});
    EXPECT_TRUE(reports.empty());
}

TEST_F(LessonScriptTest, AScriptThatCannotBeOpenedIsTA1) {
    EXPECT_EQ(load_script("O:\\NONE.LSN"), 0);
    // The whole list is compared, so a second message would fail the test as well.
    EXPECT_EQ(reports, std::vector<std::string>{"TA1: Cannot open TARVO script: File not found\n"});
}

struct MemoryCase {
    const char* script;
    std::size_t free_bytes;
    const char* code;
};

TEST_F(LessonScriptTest, EachAllocationHasItsOwnOutOfMemoryMessage) {
    // Allocations in order: the task record and its name, then per line a
    // node and its text, or an answer, its feedback node and text, and its
    // pattern. The request that meets exactly its own size in the rest of
    // the block fails. Every text here takes 8 bytes with its terminator, so
    // no record needs padding.
    constexpr std::size_t text = 8;
    // Within this test the constant hides the fixture's task() lookup.
    constexpr std::size_t task = sizeof(TaskRecord) + text;
    constexpr std::size_t line = sizeof(TextLine);
    constexpr std::size_t answer = sizeof(AnswerEntry);
    // For TA13 the record, name, answer, feedback node and feedback text are taken first, which
    // leaves 8 bytes for the 8-byte pattern, and that exact fit is refused. In the TA18 and TA19
    // scripts the answer has no feedback of its own, so its pattern comes right after the answer
    // and before the `&` line's node. A change to the order or number of allocations in the loader
    // shifts these sums.
    const MemoryCase cases[] = {
        {"#task567", sizeof(TaskRecord), "TA2"},
        {"#task567", task, "TA3"},
        {"#task567\n!1234567", task + line, "TA4"},
        {"#task567\n!1234567", task + line + text, "TA5"},
        {"#task567\n/1234567", task + line, "TA6"},
        {"#task567\n/1234567", task + line + text, "TA7"},
        {"#task567\n?1234567", task + line, "TA8"},
        {"#task567\n?1234567", task + line + text, "TA9"},
        {"#task567\n+abcdefg;1234567", task + answer, "TA10"},
        {"#task567\n+abcdefg;1234567", task + answer + line, "TA11"},
        {"#task567\n+abcdefg;1234567", task + answer + line + text, "TA12"},
        {"#task567\n+abcdefg;1234567", task + answer + line + 2 * text, "TA13"},
        {"#task567\n-abcdefg;1234567", task + answer, "TA14"},
        {"#task567\n-abcdefg;1234567", task + answer + line, "TA15"},
        {"#task567\n-abcdefg;1234567", task + answer + line + text, "TA16"},
        {"#task567\n-abcdefg;1234567", task + answer + line + 2 * text, "TA17"},
        {"#task567\n+abcdefg\n&1234567", task + answer + text + line, "TA18"},
        {"#task567\n+abcdefg\n&1234567", task + answer + text + line + text, "TA19"},
    };
    for (const MemoryCase& c : cases) {
        // starve needs a pool with at most one block and fills the block table, so the tasks and
        // filler of the previous case have to be released first.
        forget_lesson();
        // With no free entry in the block table, a request that does not fit cannot open another
        // block. This also clears the reports, so the message found below comes from this load.
        starve(task_pool, c.free_bytes);
        EXPECT_EQ(load(c.script), 0) << c.code;
        ASSERT_FALSE(reports.empty()) << c.code;
        EXPECT_EQ(reports.back(), std::string(c.code) + ": Out of memory (RAM)");
    }
}

}  // namespace
}  // namespace tarvo::player
