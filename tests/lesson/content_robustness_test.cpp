// Lesson scripts and taskbases of any content load or are refused with their
// message; nothing reads past a buffer (run under the sanitizer build).
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "player/directives/task_list.h"
#include "player/directives/task_list_directives.h"
#include "tests/harness/taskbase_writer.h"
#include "tests/lesson/content_fixture.h"

namespace tarvo::player {
namespace {

using testing::taskbase_header;

// Feeds crafted and random bytes to the script and taskbase loaders, then uses whatever they
// produced, so that a bad pointer or a lost terminator shows itself. A script has to load with
// result 1, while a taskbase may also be refused if it reports why. Both roads lead to
// exercise_lesson, which builds a task list, edits it through the directives and walks its tasks.
// Tasks, pools and recorded reports are shared state, so forget_lesson runs between two inputs.
class ContentRobustnessTest : public testing::ContentFixture {
protected:
    // Whatever loaded is walked through the task list and its directives.
    void exercise_lesson() {
        // Input without any task line leaves nothing to build a list from, so a result other than
        // 1 ends the exercise without failing the test.
        if (build_task_list(first_task()) != 1) return;
        if (TaskRecord* first = first_task()) {
            std::string name = first->name;
            insert_tasks({name + "--" + name, name});
            append_tasks({"--", name + "--"});
            delete_tasks({"--" + name});
        }
        random_tasks({"3", "INS"});
        random_tasks({"2", "ADD", "GLUE"});
        // A list that never ran out would hang the test, so the walk stops after 1000 tasks.
        for (int guard = 0; guard < 1000; ++guard) {
            TaskRecord* task = next_task();
            if (!task) break;
            // Touch every line, as the run loop would.
            for (const TextLine* l : {task->directions, task->texts, task->questions}) {
                // A failed ASSERT returns from this helper only; the calling test goes on to its
                // own cleanup.
                for (; l; l = l->next) ASSERT_NE(l->text, nullptr);
            }
            for (const AnswerEntry* a : {task->right_answers, task->wrong_answers}) {
                for (; a; a = a->next) {
                    ASSERT_NE(a->pattern, nullptr);
                    // strlen reads up to the terminator, so a feedback text without one runs off
                    // its buffer where the sanitizer sees it.
                    for (const TextLine* f = a->feedback; f; f = f->next)
                        (void)std::strlen(f->text);
                }
            }
            if (guard % 3 == 0) pass_task();
            finish_task(task);
        }
        clear_task_lists();
    }

    // Attaches the bytes as a taskbase and loads every entry it has.
    void exercise_taskbase(std::string_view bytes) {
        write_file("junk.tb", bytes);
        if (attach_taskbase("O:\\JUNK.TB") == 1) {
            for (TaskbaseEntry* e = taskbase_index(); e; e = e->next) {
                // The result is ignored: a body may fail to load, but the count below must still
                // come down to 0.
                if (e->body_offset != 0) load_task(*e);
            }
            EXPECT_EQ(unloaded_entry_count(), 0);
            ASSERT_EQ(load("#a\n"), 1);
            exercise_lesson();
        } else {
            ASSERT_FALSE(reports.empty());
            // Running out of memory is accepted as well as DB2, and the message is printed when it
            // is neither.
            EXPECT_TRUE(reports.back().starts_with("DB2: ") || reports.back().ends_with("(RAM)"))
                << reports.back();
        }
        forget_lesson();
        // The next refusal must find its own message, not one left by this taskbase.
        reports.clear();
    }
};

TEST_F(ContentRobustnessTest, CraftedScriptsLoad) {
    // The first script needs its explicit length of 14; built from the literal alone, the string
    // would end at the first NUL and be empty.
    const std::string scripts[] = {
        std::string("\0\0\0#\0name\n+\0;\0", 14),
        "#" + std::string(1000, 'n'),
        "#t\n+" + std::string(1000, ';') + "\n-" + std::string(600, '\\'),
        "#t\n+\x02;\n-\x02\x02;x\n+;\n+\\\n-\\\\\n&\n&&&",
        "#t <" + std::string(500, '<') + ">" + std::string(500, '>'),
        "@<GIVE 99999999999999999999><MAX 4294967296><ALL -5>\n#t <MAX 65536><ALL 32768>",
        "\r\r\r\n\r#a\r#b\r\n\n\n\v\f\t",
        "#end\n#END\n#0\n#0\n#end",
        std::string(5000, '#'),
        std::string(5000, '\n'),
        "#t\n" + std::string(255, '/') + std::string(255, '+') + std::string(255, '&'),
    };
    for (const std::string& script : scripts) {
        EXPECT_EQ(load(script), 1);
        exercise_lesson();
        forget_lesson();
    }
    // The `#` takes one of the 255 characters, which leaves 254 for the name; the other 746 must
    // not lengthen it.
    ASSERT_EQ(load("#" + std::string(1000, 'n')), 1);
    EXPECT_EQ(std::string(first_task()->name), std::string(254, 'n'));  // the first 255 characters
    // Nothing clears the reports in this test, so this covers every script above.
    EXPECT_TRUE(reports.empty());
}

TEST_F(ContentRobustnessTest, CraftedTaskbasesLoadOrAreRefused) {
    using testing::put_u16;
    using testing::put_u32;
    std::string long_name = taskbase_header(1, 10) + std::string(1000, 'n') + "\n";
    put_u32(long_name, 0);
    std::string index_is_header = taskbase_header(3, 0);
    std::string everywhere = taskbase_header(4, 10);
    // Offsets 5 and 9 point near the start of the file and 0x7FFFFFFF far past its end;
    // exercise_taskbase skips entries whose offset is 0.
    for (std::uint32_t offset : {0u, 5u, 9u, 0x7FFFFFFFu}) {
        everywhere += "e\n";
        put_u16(everywhere, 0xA3BD);
        // Read as signed 16-bit numbers, these three are -1, -32768 and 32767.
        put_u16(everywhere, 0xFFFF);
        put_u16(everywhere, 0x8000);
        put_u16(everywhere, 0x7FFF);
        put_u32(everywhere, offset);
    }
    everywhere += "?q\n+a;b\n&c";
    const std::string bases[] = {
        "",
        "T",
        "TB",
        taskbase_header(65535, 0xFFFFFFFFu),
        taskbase_header(65535, 10),
        long_name,
        index_is_header,
        everywhere,
        taskbase_header(1, 10) + "name without end",
        taskbase_header(2, 10) + std::string(2000, '\xFF'),
    };
    for (const std::string& base : bases) exercise_taskbase(base);
}

// Bytes drawn mostly from the characters the loaders act on.
std::string random_bytes(std::mt19937& random, std::size_t max_length) {
    // The line feed stands here three times, so it is drawn more often than `#` and the text
    // breaks into many short lines.
    static const std::string alphabet = "#@!/?+-&;<>\\\x02 \t\r\n\n\nLOGendEND0GIVE MAX ALL D12";
    std::uniform_int_distribution<std::size_t> length(0, max_length);
    std::uniform_int_distribution<int> pick(0, 3);
    std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(length(random), '\0');
    for (char& c : bytes) {
        // One character in four is any byte at all, NUL included; the others come from the
        // alphabet.
        c = pick(random) == 0 ? static_cast<char>(byte(random)) : alphabet[letter(random)];
    }
    return bytes;
}

TEST_F(ContentRobustnessTest, RandomScriptsLoad) {
    // The fixed seed repeats the same inputs on each run, so the round number in a failure message
    // is enough to find the script again.
    std::mt19937 random(20240501);
    for (int round = 0; round < 3000; ++round) {
        ASSERT_EQ(load(random_bytes(random, 1200)), 1) << round;
        exercise_lesson();
        forget_lesson();
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(ContentRobustnessTest, RandomTaskbasesLoadOrAreRefused) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> count(0, 12);
    for (int round = 0; round < 300; ++round) {
        std::string body = random_bytes(random, 600);
        // The bound depends on the body, so the body is drawn first; 100 bytes of body give
        // offsets from 0 to 120.
        std::uniform_int_distribution<std::uint32_t> offset(
            0, static_cast<std::uint32_t>(body.size() + 20));
        std::string base =
            taskbase_header(static_cast<std::uint16_t>(count(random)), offset(random)) + body;
        exercise_taskbase(base);
    }
}

}  // namespace
}  // namespace tarvo::player
