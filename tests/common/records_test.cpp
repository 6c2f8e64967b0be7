// The record formats shared by the player and the batch tools.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "common/records/capture_file.h"
#include "common/records/classes_file.h"
#include "common/records/clock_text.h"
#include "common/records/fields.h"
#include "common/records/lesson_capture_file.h"
#include "common/records/numbers.h"
#include "common/records/record_paths.h"
#include "common/records/roll_book.h"
#include "common/records/student_record.h"
#include "common/records/task_name.h"
#include "common/records/transaction_file.h"
#include "tests/tools/utc_zone.h"

namespace tarvo::records {
namespace {

std::vector<std::string> all_fields(std::string_view line) {
    std::vector<std::string> fields;
    FieldCursor cursor(line);
    while (auto field = cursor.next()) fields.emplace_back(*field);
    return fields;
}

TEST(FieldCursorTest, SkipsLeadingSeparatorsAndCountsARunAsOne) {
    struct Case {
        std::string_view line;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"a:b:c", {"a", "b", "c"}},
        {"::a::b:", {"a", "b"}},
        {"id::dir:class", {"id", "dir", "class"}},
        {"", {}},
        {":::", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(all_fields(c.line), c.fields) << c.line;
}

TEST(FieldCursorTest, TheRestKeepsItsColons) {
    FieldCursor cursor("T1:+::a:b:");
    EXPECT_EQ(cursor.next(), "T1");
    EXPECT_EQ(cursor.next(), "+");
    // next() stops after the +, and rest() takes away a single colon, so "::a:b:" becomes ":a:b:".
    // An answer that itself begins with a colon therefore stays whole.
    EXPECT_EQ(cursor.rest(), ":a:b:");
    EXPECT_EQ(cursor.rest(), std::nullopt);
    FieldCursor ends_at_field("a:b");
    ends_at_field.next();
    ends_at_field.next();
    EXPECT_EQ(ends_at_field.rest(), std::nullopt);
}

TEST(NumbersTest, ReadLikeTheCLibrary) {
    // Leading blanks are skipped and reading stops at the first character that doesn't belong to
    // the number, so "-5x" is -5 and "abc" is 0.
    EXPECT_EQ(read_time(" 1700000000\n"), 1700000000);
    EXPECT_EQ(read_time("-5x"), -5);
    EXPECT_EQ(read_time("abc"), 0);
    // Too large a number stops at the top of its range and doesn't wrap: 70000 as a count gives
    // 32767, not 4464.
    EXPECT_EQ(read_time("99999999999999999999999"), INT64_MAX);
    EXPECT_EQ(read_count("70000"), 32767);
    struct Case {
        std::string_view text;
        int score, tasks;
    };
    // The tasks count only when a score was read before them, so "x/12" gives 0 and 0, not 0 and
    // 12.
    const Case cases[] = {{"7/12", 7, 12}, {"7", 7, 0}, {"7/", 7, 0},
                          {"x/12", 0, 0},  {"", 0, 0},  {" 3/ 4", 3, 4}};
    for (const Case& c : cases) {
        ScoreAndTasks read = read_score_and_tasks(c.text);
        EXPECT_EQ(read.score, c.score) << c.text;
        EXPECT_EQ(read.tasks, c.tasks) << c.text;
    }
}

TEST(RollBookTest, FieldsAndTheCaptureFlag) {
    auto with_log = read_roll_book_line("AB:Ann Berg:CLASS1:C1:LOG");
    ASSERT_TRUE(with_log);
    EXPECT_EQ(with_log->id, "AB");
    EXPECT_EQ(with_log->name, "Ann Berg");
    EXPECT_EQ(with_log->class_directory, "CLASS1");
    EXPECT_EQ(with_log->class_code, "C1");
    // Holds the whole remainder of the line, including the code that class_code gives by itself.
    EXPECT_EQ(with_log->after_class_directory, "C1:LOG");
    EXPECT_TRUE(with_log->capture_answers);

    EXPECT_FALSE(read_roll_book_line("AB:Ann:CLASS1:C1")->capture_answers);
    // No field here equals LOG. The letters at the start of LOGIC are enough to switch capture on,
    // so a class code alone can do it.
    EXPECT_TRUE(read_roll_book_line("AB:Ann:CLASS1:LOGIC")->capture_answers);

    // A line that ends after the class directory is still valid; the missing parts are nullopt and
    // not empty text.
    auto no_class = read_roll_book_line("AB:Ann:CLASS1");
    ASSERT_TRUE(no_class);
    EXPECT_EQ(no_class->class_code, std::nullopt);
    EXPECT_EQ(no_class->after_class_directory, std::nullopt);

    // An empty field cannot be expressed: the following fields move left.
    auto shifted = read_roll_book_line("AB::CLASS1:C1");
    ASSERT_TRUE(shifted);
    EXPECT_EQ(shifted->name, "CLASS1");
    EXPECT_EQ(shifted->class_directory, "C1");
    EXPECT_EQ(shifted->class_code, std::nullopt);

    EXPECT_FALSE(read_roll_book_line("AB:Ann"));
}

TEST(ClassesFileTest, TheCodeRunsToTheLineEnd) {
    auto line = read_class_line("French 1:Mme Roux:FR 1:x");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->name, "French 1");
    EXPECT_EQ(line->instructor, "Mme Roux");
    // The code is the rest of the line, so a colon in it survives; the name and the instructor
    // each end at the first colon.
    EXPECT_EQ(line->code, "FR 1:x");
    EXPECT_FALSE(read_class_line("French 1:Mme Roux"));
}

TEST(TransactionFileTest, LessonLogoutAndSkippedLines) {
    EXPECT_EQ(format_lesson_line(1700000100, "\\TARVO\\C1\\L1", 80, 10),
              "1700000100:\\TARVO\\C1\\L1:80/10");

    TransactionLine lesson = read_transaction_line("1700000100:\\TARVO\\C1\\L1:80/10");
    EXPECT_EQ(lesson.kind, TransactionLine::Kind::lesson);
    EXPECT_EQ(lesson.time, 1700000100);
    EXPECT_EQ(lesson.lesson_path, "\\TARVO\\C1\\L1");
    EXPECT_EQ(lesson.score, 80);
    EXPECT_EQ(lesson.tasks, 10);

    // The kind depends on the path being there and not on a result: a lesson without one scores
    // zero, while a time alone is a logout.
    TransactionLine no_result = read_transaction_line("1700000100:\\TARVO\\C1\\L1");
    EXPECT_EQ(no_result.kind, TransactionLine::Kind::lesson);
    EXPECT_EQ(no_result.score, 0);

    TransactionLine logout = read_transaction_line("1700000900");
    EXPECT_EQ(logout.kind, TransactionLine::Kind::logout);
    EXPECT_EQ(logout.time, 1700000900);

    EXPECT_EQ(read_transaction_line(":::").kind, TransactionLine::Kind::skipped);
}

TEST(CaptureFileTest, HeadersAndResponsesWithColons) {
    EXPECT_EQ(format_capture_lesson_header(1700000100, "\\TARVO\\C1\\L1"),
              "1700000100:\\TARVO\\C1\\L1");
    // The answer comes last because it is free text. The reader takes the remainder of the line,
    // colons included, after the name and the sign.
    EXPECT_EQ(format_captured_response("T1", true, "a:b:c"), "T1:+:a:b:c");

    CaptureLine header = read_capture_line("1700000100:\\TARVO\\C1\\L1");
    EXPECT_EQ(header.kind, CaptureLine::Kind::lesson_header);
    EXPECT_EQ(header.lesson_path, "\\TARVO\\C1\\L1");

    CaptureLine response = read_capture_line("T1:-:a:b:c");
    EXPECT_EQ(response.kind, CaptureLine::Kind::response);
    EXPECT_EQ(response.task_name, "T1");
    EXPECT_FALSE(response.correct);
    EXPECT_EQ(response.answer, "a:b:c");

    // A sign without an answer is no response, and it is not read as a header with the path +
    // either.
    EXPECT_EQ(read_capture_line("T1:+").kind, CaptureLine::Kind::skipped);
    EXPECT_EQ(read_capture_line("T1").kind, CaptureLine::Kind::skipped);
}

TEST(StudentRecordTest, FormatsAndEntries) {
    RecordEntry entry{1700000100, 80, 10};
    EXPECT_EQ(format_record_line("\\TARVO\\C1\\L1", entry), "\\TARVO\\C1\\L1:1700000100,80/10");
    // An entry brings its own leading colon, so it can be joined to the end of a record line as it
    // is. read_record_entry takes the text without that colon.
    EXPECT_EQ(format_record_entry(entry), ":1700000100,80/10");
    EXPECT_EQ(record_lesson_path("\\TARVO\\C1\\L1:1,2/3"), "\\TARVO\\C1\\L1");
    EXPECT_EQ(read_record_entry("1700000100,80/10"), entry);
}

TEST(StudentRecordTest, DropOldestEntry) {
    struct Case {
        std::string line, expected;
    };
    const Case cases[] = {
        {"\\L:1,2/3:4,5/6:7,8/9", "\\L:4,5/6:7,8/9"},
        {"\\L:1,2/3", "\\L"},
        {"\\L", "\\L"},
        {"no entries at all", "no entries at all"},
    };
    // Copied by value because drop_oldest_entry edits the line in place. The entry right after the
    // path is the oldest, so ":1,2/3" goes first. A line with no entries stays as it is.
    for (Case c : cases) {
        drop_oldest_entry(c.line);
        EXPECT_EQ(c.line, c.expected);
    }
}

TEST(StudentRecordTest, BestScoreTakesTheFirstEntryReachingIt) {
    // The score 90 is reached twice, with 12 and with 15 tasks. A later equal score must not
    // replace the first, so 12 is expected.
    auto best = read_best_score("\\TARVO\\C1\\L1:1,60/10:2,90/12:3,90/15:4,70/10");
    ASSERT_TRUE(best);
    EXPECT_EQ(best->lesson_path, "\\TARVO\\C1\\L1");
    EXPECT_EQ(best->score, 90);
    EXPECT_EQ(best->tasks, 12);
    // No entries means no best score, not a best score of zero.
    EXPECT_FALSE(read_best_score("\\TARVO\\C1\\L1"));
    EXPECT_FALSE(read_best_score(""));
}

TEST(RecordPathsTest, LessonAndCapturePaths) {
    EXPECT_EQ(make_lesson_path("\\TARVO\\CLASS1", "LESSON3"), "\\TARVO\\CLASS1\\LESSON3");
    EXPECT_EQ(make_lesson_path("", "LESSON3"), "\\LESSON3");
    // The first component is replaced by \tarvo\capture; class and lesson follow with their case
    // unchanged.
    EXPECT_EQ(lesson_capture_path("\\TARVO\\CLASS1\\LESSON3"), "\\tarvo\\capture\\CLASS1\\LESSON3");
    EXPECT_EQ(lesson_script_path("\\TARVO\\C1\\L3"), "\\TARVO\\C1\\L3.LSN");
    EXPECT_EQ(temporary_path("\\tarvo\\records\\AB"), "\\tarvo\\records\\AB.$$$");
}

TEST(RecordPathsTest, SingleFileNames) {
    for (std::string_view good :
         {"AB", "SMITHSON", "a.b", "x$$$", "A VERY LONG STUDENT ID 1234567890"}) {
        EXPECT_TRUE(is_single_file_name(good)) << good;
    }
    // The ending .$$$ is refused in capitals and small letters because temporary_path adds it: a
    // student AB.$$$ would share a file name with the temporary file of AB. The explicit length 3
    // keeps the embedded zero byte in the view, where a plain literal would end after "a".
    const std::string_view bad_names[] = {"",     ".",      "..",     "..\\..\\x",
                                          "a/b",  "O:AB",   "A*",     "A?",
                                          "a\tb", "AB.$$$", "ab.$$$", std::string_view("a\0b", 3),
                                          "\x7f"};
    for (std::string_view bad : bad_names) {
        EXPECT_FALSE(is_single_file_name(bad)) << bad;
    }
}

TEST(RecordPathsTest, LessonPathsUnderTarvo) {
    for (std::string_view good : {"\\TARVO\\C1\\L1", "\\tarvo\\c1\\l1", "\\Tarvo\\A..B\\L"}) {
        EXPECT_TRUE(is_lesson_path_under_tarvo(good)) << good;
    }
    // Dots are judged by component: .. and . are refused where they stand alone, while A..B above
    // is a plain name. \TARVO must be a whole component with something below it. Forward slashes
    // are refused too, so C1/../../X can't pass as one odd name.
    for (std::string_view bad :
         {"\\L1", "\\TARVOX\\L1", "\\TARVO", "\\TARVO\\..\\X", "\\TARVO\\C1\\..\\..\\X",
          "\\TARVO\\C1/../../X", "\\TARVO\\.\\L1", "TARVO\\C1\\L1", "/TARVO/C1/L1"}) {
        EXPECT_FALSE(is_lesson_path_under_tarvo(bad)) << bad;
    }
}

TEST(LessonCaptureFileTest, HeadingsAndRecords) {
    EXPECT_EQ(format_capture_heading("12 <NOSC>"), "#12 <NOSC>");
    EXPECT_EQ(format_capture_record(false, "AB", "a:b"), "-:AB:a:b");
    EXPECT_EQ(capture_record_answer("-:AB:a:b"), "a:b");
    EXPECT_EQ(capture_record_answer("-:AB"), "");
    EXPECT_TRUE(is_capture_heading("#T1"));
    EXPECT_EQ(capture_heading_text("#T1 "), "T1 ");
}

TEST(TaskNameTest, TheLoadersName) {
    struct Case {
        std::string_view line;
        std::optional<std::string_view> heading, name;
    };
    // The heading is everything after the #, blanks included. The name stops at the first < and
    // loses its outer blanks but keeps inner ones, so "  T 1  <ALL 2>  " gives "T 1".
    const Case cases[] = {
        {"#12", "12", "12"},
        {"#12 <NOSC><MAX 3>", "12 <NOSC><MAX 3>", "12"},
        {"  #  T 1  <ALL 2>  ", "  T 1  <ALL 2>  ", "T 1"},
        {"!#not a task", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(task_line_heading(c.line), c.heading) << c.line;
        EXPECT_EQ(task_line_name(c.line), c.name) << c.line;
    }
}

TEST(ClockTextTest, TheTwentyFourCharacterForm) {
    // The expected texts are in UTC; without this object they would depend on the time zone of the
    // host.
    testing::UtcZone utc;
    // The day is padded with a zero, where asctime would write a blank, and no newline follows the
    // year.
    EXPECT_EQ(clock_text(0), "Thu Jan 01 00:00:00 1970");
    EXPECT_EQ(clock_text(1700000000), "Tue Nov 14 22:13:20 2023");
}

}  // namespace
}  // namespace tarvo::records
