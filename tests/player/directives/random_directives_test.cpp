// Random marked-up text through the directive writer: every directive of the
// table (but the program runner) with random, extreme and malformed
// arguments, into author and system windows, shown and hidden. Nothing
// crashes or writes outside its buffers (the sanitizer build proves it).

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "lesson/panic.h"
#include "player/directives/put_text.h"
#include "player/screen/windows.h"
#include "tests/harness/lesson_fixture.h"

namespace tarvo::testing {
namespace {

using player::WindowRecord;

class RandomDirectivesTest : public LessonFixture {
protected:
    std::string random_text(std::mt19937& random) {
        // Keywords as written after `<`; EXEC and E are left out so that no
        // random argument is ever started as a program.
        static const char* keywords[] = {
            "UNG",  "BO",  "UL",   "UN",   "RE",  "RV",   "FL",   "NAME", "BEEP", "N",  "DELAY",
            "BLA",  "CLE", "SIZE", "POP",  "TOP", "ADD",  "DEL",  "INS",  "TYP",  "M",  "GLUE",
            "RAND", "DIR", "F1",   "F5",   "F10", "F13",  "D",    "T",    "Q",    "IM", "CUR",
            "CE",   "SET", "FILL", "LAST", "COR", "BOLD", "bold", "SPCK", "XYZ"};
        static const char* arguments[] = {
            "1",
            "0",
            "-5",
            "+3",
            "99999",
            "32768",
            "q",
            "question",
            "dir",
            "f10",
            "f13",
            "f99",
            "t",
            "d",
            "text",
            "low",
            "high",
            "OFF",
            "ON",
            "LINE",
            "LEFT",
            "1.5",
            ".05",
            "2.345",
            "FILL",
            "10",
            "+2",
            "TIME",
            "1:30",
            "10:0:0",
            "SOME",
            "PASS",
            "ANS",
            "m1",
            "1-3",
            "end",
            "0",
            "NOFILE.TXT",
            "\\TARVO\\X.TB",
            "",
            ",",
            ",,",
            ";",
            ":",
            "a very long argument that goes on and on past seventy-nine characters of token"};
        static const char* plain[] = {"word ",     "\n",     "\t",   "\r",   "\b",       "\\",
                                      "\\<",       "\x02",   "\x17", "\x1e", "\x1c",     "\x1b[2J",
                                      "\x1b[5;5H", "\x1b[K", ">",    "  ",   "\x82t\x82"};
        std::string text;
        int parts = static_cast<int>(random() % 30);
        for (int i = 0; i < parts; ++i) {
            if (random() % 3 == 0) {
                text += "<";
                if (random() % 4 == 0) text += " ";
                text += keywords[random() % std::size(keywords)];
                int count = static_cast<int>(random() % 6);
                for (int a = 0; a < count; ++a) {
                    text += " ,;:"[random() % 4];
                    text += arguments[random() % std::size(arguments)];
                }
                if (random() % 8 != 0) text += ">";  // sometimes left open
            } else {
                text += plain[random() % std::size(plain)];
            }
        }
        return text;
    }
};

TEST_F(RandomDirectivesTest, RandomMarkupIsWrittenOrShownWithoutHarm) {
    player::set_panic_observer([](std::string_view) {});
    // Every window that waits for a key gets one.
    for (int i = 0; i < 4000; ++i)
        type_keys({i % 2 ? machine::keys::escape : machine::keys::space});
    ASSERT_NE(open("#1\n?Question\n+yes\n#2\n+no\n"), nullptr);

    std::mt19937 random(4242);
    const player::WindowKind kinds[] = {
        player::WindowKind::question_window, player::WindowKind::directions_window,
        player::WindowKind::t_window,        player::WindowKind::d_window,
        player::WindowKind::message_line,    player::WindowKind::key_help_line};
    for (int round = 0; round < 1500; ++round) {
        WindowRecord* window = player::find_window(kinds[random() % std::size(kinds)]);
        if (window && random() % 5 == 0) player::hide_window(window);
        player::put_text(random() % 4 ? window : nullptr, random_text(random));
    }
    close();
    player::set_panic_observer({});
    machine_.keyboard->clear();
}

}  // namespace
}  // namespace tarvo::testing
