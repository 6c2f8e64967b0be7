// lsncheck on broken scripts: each mistake reported at its line and column,
// and example answers judged with the player's matcher.
#include "tools/lsncheck/lsncheck.h"

#include <gtest/gtest.h>

#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "common/records/recording_file.h"
#include "tests/harness/lab_fixture.h"
#include "tests/harness/taskbase_writer.h"

namespace tarvo::testing {
namespace {

using tools::lsncheck::check_script;
using tools::lsncheck::CheckOptions;
using tools::lsncheck::Diagnostic;
using tools::lsncheck::Severity;

// One script and what the checker must say about it. `expected` has one entry for each diagnostic,
// in the order they are found. An empty list means the script must pass without a word, so the
// sound scripts in the tables guard against needless reports. `name` is used in failure messages
// alone.
struct BrokenScript {
    const char* name;
    std::string script;
    // "LINE:COLUMN: error|warning: " and the start of the message.
    std::vector<std::string> expected;
};

// Writes a diagnostic in the form of the `expected` strings, so that the two compare as plain
// text. Lines and columns count from 1, and a column counts characters, not bytes: two Cyrillic
// letters after "+ " stand at columns 3 and 4 although each takes two bytes in UTF-8.
std::string shown(const Diagnostic& d) {
    return std::to_string(d.line) + ":" + std::to_string(d.column) + ": " +
           (d.severity == Severity::error ? "error" : "warning") + ": " + d.text;
}

// Scripts are handed to the checker as strings, so a case needs no lesson file on the disk. The
// path still matters: a file named by a directive is looked for beside O:\LESSON.LSN, which is
// where write_file puts a bare name such as HELLO.WAV.
class LsncheckTest : public LabFixture {
protected:
    std::vector<Diagnostic> check(const std::string& script) {
        // The default options check for the general edition. The one check for the Russian edition
        // calls check_script itself.
        return check_script("O:\\LESSON.LSN", script, CheckOptions{});
    }
    // Each script of `cases` is reported with its diagnostics, in order.
    void expect_reported(std::span<const BrokenScript> cases) {
        for (const BrokenScript& c : cases) {
            std::vector<Diagnostic> found = check(c.script);
            // All diagnostics of the script are joined, so that a failure shows everything that
            // was reported and not just the entry that differs.
            std::string all;
            for (const Diagnostic& d : found) all += shown(d) + "\n";
            // The count is asserted before the loop below uses the same index for both lists. A
            // failed ASSERT leaves this helper at once, which skips the remaining cases, but the
            // test that called it goes on.
            ASSERT_EQ(found.size(), c.expected.size()) << c.name << "\n" << all;
            for (std::size_t i = 0; i < found.size(); ++i) {
                // Just the beginning is compared, so an entry may stop before the end of a long
                // message. Position and severity are part of that beginning: a warning that became
                // an error fails here.
                EXPECT_TRUE(shown(found[i]).starts_with(c.expected[i])) << c.name << "\n" << all;
            }
        }
    }
};

// Columns follow the kind of mistake. An option is reported at its name, after the '<': in "#1
// <NOD> <MAXX 2>" the second '<' is column 10 and the report says 11. A directive is reported at
// its '<', so "/ <FOO bar>" gives column 3. A mistake of a whole task, such as having no question,
// is reported at column 1 of its task line.
TEST_F(LsncheckTest, EachMistakeIsReportedAtItsLineAndColumn) {
    // With the "/ " before it this makes a line of 302 characters. The line is cut at 255, so the
    // first character lost is column 256, and without the '/' 254 characters of text are left for
    // the width warning. In the "too wide" case the width is 81 because the space after the '/'
    // counts with the 80 letters.
    const std::string long_text(300, 'x');
    // Each script is otherwise sound, with a question and a right answer wherever the case is not
    // about those, so that no second diagnostic joins the expected one. In "a range" the directive
    // t2--t3 is taken name by name: t2 exists and passes, and t3 alone is reported.
    const BrokenScript cases[] = {
        {"a sound task", "#1\n? q\n+ a ;Yes.\n& Well done.\n", {}},
        {"feedback before any answer",
         "& early\n#1\n? q\n+ a\n",
         {"1:1: error: a feedback line ('&') before any answer"}},
        {"option line without <",
         "#1\n? q\n+ a\n@ NOD\n",
         {"4:2: error: an option line without '<'"}},
        {"NOCASE read as NOC",
         "#1 <NOCASE>\n? q\n+ a\n",
         {"1:5: warning: option 'NOCASE' is read as 'NOC'"}},
        {"MAXX read as MAX",
         "#1 <NOD> <MAXX 2>\n? q\n+ a\n",
         {"1:11: warning: option 'MAXX' is read as 'MAX'"}},
        {"DISPLAY read as D",
         "@ <DISPLAY>\n#1\n? q\n+ a\n",
         {"1:4: warning: option 'DISPLAY' is read as 'D'"}},
        {"spelt-out options and numbers", "#1 <NOACCENTS> <GIVE 2> <NOCAP>\n? q\n+ a\n", {}},
        {"unknown option", "#1 <nod>\n? q\n+ a\n", {"1:5: warning: unknown option 'nod'"}},
        {"unclosed group", "#1\n? q\n+ {yes|yeah\n", {"3:3: error: an unclosed '{'"}},
        {"stray brace", "#1\n? q\n+ yes}\n", {"3:6: error: a '}' without its '{'"}},
        {"seven alternatives",
         "#1\n? q\n+ a|b|c|d|e|f|g\n",
         {"3:3: error: 7 alternatives in one pattern"}},
        {"seven in a group",
         "#1\n? q\n+ x {a|b|c|d|e|f|g}\n",
         {"3:5: error: 7 alternatives in one group"}},
        {"unclosed set", "#1\n? q\n+ [abc\n", {"3:3: error: an unclosed '['"}},
        {"task without a name", "#\n? q\n+ a\n", {"1:1: error: a task line without a task name"}},
        {"no right answer",
         "#1\n? q\n- a\n",
         {"1:1: warning: task '1' has a question but no right"}},
        {"no question", "#1\n+ a\n", {"1:1: warning: task '1' has answers but no question"}},
        {"unknown directive",
         "#1\n/ <FOO bar>\n? q\n+ a\n",
         {"2:3: warning: unknown directive <FOO>"}},
        {"unclosed directive",
         "#1\n! <F11 help\n? q\n+ a\n",
         {"2:3: error: the directive <F11 is not closed"}},
        {"help window F11",
         "#1\n/ <F11>help\n? q\n+ a\n",
         {"2:3: error: <F11>: there are help windows F1 to F10 only"}},
        {"BOLD read as BO",
         "#1\n/ <BOLD>x<BO>\n? q\n+ a\n",
         {"2:3: warning: <BOLD> is read as <BO>"}},
        {"escaped <", "#1\n/ a \\<FOO> b\n? q\n+ a\n", {}},
        {"INS of a missing task",
         "#1\n/ <INS t2 t9>\n? q\n+ a\n#t2\n? q\n+ b\n",
         {"2:3: error: INS: no task named 't9'"}},
        {"a range",
         "#1\n? q <ADD t2--t3>\n+ a\n#t2\n? q\n+ b\n",
         {"2:5: error: ADD: no task named 't3'"}},
        {"RAND without INS or ADD",
         "#1\n/ <RAND 2>\n? q\n+ a\n",
         {"2:3: error: RAND needs INS or ADD"}},
        {"missing taskbase",
         "#1\n/ <GLUE NONE.TB>\n? q\n+ a\n",
         {"2:3: error: GLUE: no taskbase NONE.TB beside the lesson"}},
        {"missing import",
         "#1\n/ <IM T NONE.TXT>\n? q\n+ a\n",
         {"2:3: error: IM: no file NONE.TXT beside the lesson"}},
        {"feedback of an answer", "#1\n? q\n+ a ;<FOO>\n", {"3:6: warning: unknown directive"}},
        {"too wide",
         "#1\n/ " + std::string(80, 'a') + "\n? q\n+ a\n",
         {"2:2: warning: this text is 81 characters wide and its window shows 78"}},
        {"cut at 255",
         "#1\n/ " + long_text + "\n? q\n+ a\n",
         {"2:2: warning: this text is 254 characters wide",
          "2:256: error: this line is longer than 255 characters"}},
        {"unshowable character",
         "#1\n? q\n+ \xE2\x82\xAC"
         "uro\n",
         {"3:3: error: the character \xE2\x82\xAC (U+20AC) cannot be shown"}},
    };
    expect_reported(cases);
}

// The files must be on the disk before the cases run, since PLAY looks for its file beside the
// lesson and reads it. A file that is absent and a file that cannot be read as a sound get
// different messages.
TEST_F(LsncheckTest, SoundDirectivesAreCheckedForTheirFilesAndVoices) {
    write_file("HELLO.WAV", records::make_recording_file({"A", "\\TARVO\\A", "1"}, 8000, 1,
                                                         std::vector<std::int16_t>(800, 100)));
    // The name and the first four letters look like a sound file, but the rest does not. The check
    // must therefore read further than the opening RIFF.
    write_file("NOISE.WAV", "RIFF this is not a sound");
    // The speaking tasks have a question and no answer line, yet they bring no warning about a
    // lacking right answer, unlike a plain question. A time limit outside 1 to 300 is a warning,
    // while a lacking file, voice or text is an error.
    const BrokenScript cases[] = {
        {"a good dictation", "#1\n? <PLAY HELLO.WAV><SAY fr Bonjour>Write it\n+ bonjour\n", {}},
        {"a missing sound file",
         "#1\n? <PLAY GONE.WAV>Write it\n+ a\n",
         {"2:3: error: PLAY: no sound file GONE.WAV beside the lesson"}},
        {"a file that is no sound",
         "#1\n? <PLAY NOISE.WAV>Write it\n+ a\n",
         {"2:3: error: PLAY NOISE.WAV: not a sound file"}},
        {"PLAY without a file", "#1\n? <PLAY>x\n+ a\n", {"2:3: error: PLAY needs the name"}},
        {"an unknown voice",
         "#1\n? <SAY xx-none Hello>x\n+ a\n",
         {"2:3: error: SAY: the speech synthesizer has no voice 'xx-none'"}},
        {"SAY without text", "#1\n? <SAY fr>x\n+ a\n", {"2:3: error: SAY needs a voice"}},
        {"a speaking task", "#1\n? <SPEAK 20>Say it\n", {}},
        {"a time limit too long",
         "#1\n? <SPEAK 900>Say it\n",
         {"2:3: warning: SPEAK 900: the time limit is a number of seconds from 1 to 300"}},
    };
    expect_reported(cases);
}

// Example lines follow the answers of their task: "%+" expects the answer to be judged right, "%-"
// wrong, and "%?" expects the feedback after "=>". A disagreement is reported at column 1 of the
// example's own line, not at the answer it concerns.
TEST_F(LsncheckTest, ExampleAnswersAreJudgedUnderTheTasksOptions) {
    // In the first case NOC and NOPU let "paris." fit "Paris"; without options, "paris" is judged
    // wrong in the third. "Lyon" fits no answer and so satisfies "%-", but a "%?" example that
    // fits no answer is an error, because there is no feedback to compare. The pattern in the
    // message keeps the space that followed the '+', hence ' {a|b}'.
    const BrokenScript cases[] = {
        {"agreeing examples",
         "#1 <NOC> <NOPU>\n? Capital of France?\n+ Paris\n- Rome ;No, that is Italy.\n"
         "%+ paris.\n%- Rome\n%? Rome => No, that is Italy.\n%- Lyon\n",
         {}},
        // NOACC in a UTF-8 script: the bare letter and the accented one.
        {"accents", "#1 <NOA>\n? q\n+ sch\xC3\xB6n\n%+ schon\n%+ sch\xC3\xB6n\n", {}},
        {"right judged wrong",
         "#1\n? q\n+ Paris\n%+ paris\n",
         {"4:1: error: the example 'paris' is judged wrong"}},
        {"wrong judged right",
         "#1\n? q\n+ {a|b}\n%- b\n",
         {"4:1: error: the example 'b' is judged right: it fits ' {a|b}'"}},
        {"other feedback",
         "#1\n? q\n+ a ;Good.\n%? a => Fine.\n",
         {"4:1: error: the example 'a' gets the feedback 'Good.', not 'Fine.'"}},
        {"no feedback",
         "#1\n? q\n+ a\n%? b => Fine.\n",
         {"4:1: error: the example 'b' fits no answer of task '1'"}},
    };
    expect_reported(cases);
}

// Names that are not in the lesson are searched for in the taskbase it glues. INS and DEL differ
// here: INS W1 finds the task w1, whereas DEL W1 does not.
TEST_F(LsncheckTest, TaskNamesAreFoundInTheGluedTaskbaseAndErrorsSetTheStatus) {
    write_file("LAB/WORDS.TB", make_taskbase({{"w1", 0xA3BD, -1, -1, 1, {"? one", "+ 1"}}}));
    // Both directives name the same task of the taskbase, once in the other case for INS and once
    // exactly for DEL. Both are accepted.
    write_file("LAB/GOOD.LSN", "#1\n/ <GLUE WORDS.TB> <INS W1> <DEL w1>\n? q\n+ a\n");
    write_file("LAB/BAD.LSN", "#1\n/ <GLUE WORDS.TB> <DEL W1>\n? q\n+ a\n");
    std::ostringstream out;
    std::ostringstream err;
    // A lesson without mistakes gives status 0 and prints nothing. The output is shown on failure,
    // since it would name the unexpected diagnostic.
    EXPECT_EQ(tools::lsncheck::run_lsncheck({"LAB\\GOOD.LSN"}, {}, out, err), 0) << out.str();
    EXPECT_EQ(out.str(), "");
    // DEL compares names in a taskbase with case.
    EXPECT_EQ(tools::lsncheck::run_lsncheck({"LAB\\BAD.LSN"}, {}, out, err), 1);
    // The stream is shared by both runs, and the whole text can be compared because the first run
    // left it empty. Column 19 is the '<' of DEL: the GLUE directive fills columns 3 to 17 and a
    // space follows.
    EXPECT_EQ(out.str(),
              "LAB\\BAD.LSN:2:19: error: DEL: no task named 'W1' in the lesson or its "
              "taskbases (names are compared with case)\n");
}

// A taskbase has no script lines of its own to point at, so positions refer to its listing and the
// file name is followed by "(tbdump)" to say so.
TEST_F(LsncheckTest, ATaskbaseIsCheckedAsItsListing) {
    write_file("BROKEN.TB", make_taskbase({{"t1", 0xA3BD, -1, -1, 1, {"? q", "+ {a|b"}}}));
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(tools::lsncheck::run_lsncheck({"BROKEN.TB"}, {}, out, err), 1);
    // The listing: count line, blank, entry comment, task line, then the body.
    EXPECT_EQ(out.str(),
              "BROKEN.TB (tbdump):6:3: error: an unclosed '{': write its '}' (or \\{ "
              "for a brace)\n");
}

// Characters that the other edition shows are gathered into one error at the first of them,
// instead of one error each. Three are enough for that, as the French lesson below shows, while
// two are reported singly.
TEST_F(LsncheckTest, AScriptForTheOtherEditionIsToldOnceWithItsOption) {
    // "привет" and "да" in UTF-8: eight letters only the Russian edition shows.
    const std::string russian =
        "#1\n? \xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\n"
        "+ \xD0\xB4\xD0\xB0\n";
    // The count 8 is six letters in the question and two in the answer. The added euro sign leaves
    // the count at 8, since neither edition shows it, and gets its own error after the gathered
    // one.
    const BrokenScript cases[] = {
        {"a Russian lesson",
         russian,
         {"2:3: error: 8 characters of this script, the first \xD0\xBF here, are shown by the "
          "Russian edition and not by the general one (they become '?'): the script is written "
          "for the Russian edition; check it with lsncheck --russian"}},
        // A character neither edition shows is still told on its own.
        {"and a euro sign",
         russian + "- \xE2\x82\xAC\n",
         {"2:3: error: 8 characters of this script",
          "4:3: error: the character \xE2\x82\xAC (U+20AC) cannot be shown"}},
        // Two letters are a slip, not another edition's script.
        {"two letters",
         "#1\n? q\n+ \xD0\xB4\xD0\xB0\n",
         {"3:3: error: the character \xD0\xB4 (U+0434) cannot be shown by the general",
          "3:4: error: the character \xD0\xB0 (U+0430) cannot be shown by the general"}},
    };
    expect_reported(cases);

    // A French lesson checked for rplayer: e-acute three times.
    std::vector<Diagnostic> found =
        check_script("O:\\LESSON.LSN", "#1\n? caf\xC3\xA9\n+ caf\xC3\xA9|th\xC3\xA9\n",
                     CheckOptions{player::Edition::russian});
    // This must hold before found[0] is read. It also proves that the three letters made one
    // diagnostic.
    ASSERT_EQ(found.size(), 1u);
    // The whole message is compared here, not its beginning, so the advice at its end is covered
    // for this direction too. The first accented letter is column 6 of "? caf\xC3\xA9".
    EXPECT_EQ(shown(found[0]),
              "2:6: error: 3 characters of this script, the first \xC3\xA9 here, are shown by "
              "the general edition and not by the Russian one (they become '?'): the script is "
              "written for the general edition; check it with lsncheck without --russian");
}

// The task name is judged like a student's answer, under the options in force for that task. It is
// therefore not enough to compare the name with the text of the answer.
TEST_F(LsncheckTest, ACompHeadingThatGivesTheAnswerAwayIsWarned) {
    // In the second case NOC comes from the "@" line above the task, and "Chien" fits the pattern
    // through its empty alternative. The warning stands at the task line, 2:1. A task named 0
    // shows no heading, so its name may equal the answer.
    const BrokenScript cases[] = {
        {"the name is the answer",
         "#chat <COMP>\n? The French for cat?\n+ chat\n",
         {"1:1: warning: with COMP the question is headed by the task name 'chat', and that is "
          "a right answer ('chat')"}},
        // The task's judging decides: without CAP the capital fits too.
        {"judged under the task's options",
         "@ <COMP> <NOC>\n#Chien\n? The French for dog?\n+ {le |}chien\n",
         {"2:1: warning: with COMP the question is headed by the task name 'Chien'"}},
        {"without COMP the name is not shown", "#chat\n? The French for cat?\n+ chat\n", {}},
        {"a task named 0 has no heading", "#0 <COMP>\n? Zero?\n+ 0\n", {}},
        {"a name that is no answer", "#q1 <COMP>\n? The French for cat?\n+ chat\n", {}},
    };
    expect_reported(cases);
}

}  // namespace
}  // namespace tarvo::testing
