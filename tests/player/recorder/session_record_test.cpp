// The session recorder's files: names, the roll book lookup, the log of
// completed lessons, the transaction and capture files byte for byte, and
// every failure with what survives it.
#include "player/recorder/session_record.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "player/recorder/capture_list.h"
#include "player/recorder/unique_record_name.h"
#include "tests/player/recorder/recorder_fixture.h"

namespace tarvo::testing {
namespace {

using namespace player;
using Messages = std::vector<std::string>;

// A lesson path is a directory and a name. Record lines join the two with a backslash, so this one
// is written as \TARVO\C1\VERBS in all three kinds of file.
const LessonPath verbs{"\\TARVO\\C1", "VERBS"};
const LessonPath nouns{"\\TARVO\\C1", "NOUNS"};

// Adds to the recorder fixture the ways to break the laboratory tree, plus two views of the
// outcome: the files in the transaction directory and the completed lessons held in memory.
class SessionRecordTest : public RecorderFixture {
protected:
    // The recording flag belongs to the caller and is set only once the record is open. A failed
    // ASSERT leaves just this helper, so tests call it inside ASSERT_NO_FATAL_FAILURE to stop as
    // well.
    void start_recording() {
        ASSERT_TRUE(open_session_record(session));
        session.recording_on = true;
    }
    // Lists regular files only, so the logfiles directory, or a directory put in the place of a
    // record file, does not show up. The names are sorted because a directory is read in no fixed
    // order.
    std::vector<std::string> transact_names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(host_path("tarvo/transact"))) {
            if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // A FIFO has a name like any file, but a plain blocking open for reading waits until a writer
    // comes. Cases that use one would hang if the recorder waited on it.
    void make_fifo(std::string_view relative) {
        ASSERT_EQ(::mkfifo(host_path(relative).c_str(), 0666), 0);
    }
    void roll_as_fifo() { make_fifo("tarvo/transact/roll"); }
    void roll_as_directory() { make_directory("tarvo/transact/roll"); }
    // Takes the roll book and the logfiles directory away too, since both lie below this
    // directory.
    void no_transaction_directory() { std::filesystem::remove_all(host_path("tarvo/transact")); }
    // Only the first completed_count entries belong to the list; whatever lies behind them is not
    // copied.
    static std::vector<std::string> completed_list() {
        const RecorderState& state = recorder_state();
        return {state.completed.begin(), state.completed.begin() + state.completed_count};
    }
};

// A name is made of up to four characters of the id, the low 16 bits of the time in hex without
// leading zeros, and the extension. SMITHSON at 0x12345678 gives SMIT5678.REC. The file's first
// two lines hold the whole id and the whole time in decimal.
TEST_F(SessionRecordTest, TransactionFileNamesFollowTheIdAndTheClock) {
    struct Case {
        const char* id;
        std::int64_t time;
        std::vector<std::string> taken;
        const char* created;  // the host name: the system makes upper-case names
        const char* content;
    };
    // When a name is taken the counter goes up by one and wraps within 16 bits: after ABFFFF.REC
    // comes AB0.REC. Only the name moves on; the time line keeps the sign-in second, so AB5679.REC
    // still holds 305419896.
    const Case cases[] = {
        {"AB", 0x12345678, {}, "AB5678.REC", "AB\r\n305419896\r\n"},
        {"AB", 0x12345678, {"AB5678.REC"}, "AB5679.REC", "AB\r\n305419896\r\n"},
        {"SMITHSON", 0x12345678, {}, "SMIT5678.REC", "SMITHSON\r\n305419896\r\n"},
        // Ids differing in case name one file on the drive: the probe moves on.
        {"ab", 0x12345678, {"AB5678.REC"}, "AB5679.REC", "ab\r\n305419896\r\n"},
        {"AB", 0x1234000A, {}, "ABA.REC", "AB\r\n305397770\r\n"},
        {"AB", 0x1234FFFF, {"ABFFFF.REC"}, "AB0.REC", "AB\r\n305463295\r\n"},
        {"A", 0x12345678, {}, "A5678.REC", "A\r\n305419896\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.created);
        // Each case needs an empty directory, or the AB5678.REC made by the first case would count
        // as taken in the later ones.
        std::filesystem::remove_all(host_path("tarvo/transact"));
        make_directory("tarvo/transact/logfiles");
        for (const std::string& name : c.taken) write_file("tarvo/transact/" + name, "taken");
        reset_recorder();
        sign_in(c.id);
        set_time(c.time);

        EXPECT_TRUE(open_session_record(session));
        EXPECT_EQ(transact(c.created), c.content);
        // The session knows its file by the one spelling the directory holds.
        EXPECT_EQ(recorder_state().transaction_file, c.created);
        // The files that were in the way must keep their content: a taken name is neither
        // overwritten nor appended to.
        for (const std::string& name : c.taken) EXPECT_EQ(transact(name), "taken");
        EXPECT_EQ(messages, Messages{});
    }
}

TEST_F(SessionRecordTest, TheProbeStopsWhenEveryNameIsTaken) {
    for (const char* name : {"AB0.REC", "AB1.REC", "AB2.REC"}) {
        write_file(std::string("tarvo/transact/") + name, "taken");
    }
    // The last argument is the number of names to try. Counting from 0, three tries cover AB0 to
    // AB2, all taken; the fourth reaches AB3.
    EXPECT_FALSE(create_record_file("\\tarvo\\transact", "AB", 0, "REC", 3));
    auto fourth = create_record_file("\\tarvo\\transact", "AB", 0, "REC", 4);
    ASSERT_TRUE(fourth);
    EXPECT_EQ(fourth->name, "AB3.REC");
}

// Every name of the prefix taken: the probe covers all 65,536 counter values;
// here it is told to stop after the two that are taken.
TEST_F(SessionRecordTest, EveryCaptureNameTakenGivesRc4AndTheSessionGoesOn) {
    // The limit holds for both files of the session. LG5678.REC is free at the first try, while
    // the capture file uses up its two tries on 5678 and 5679.
    recorder_state().record_name_attempts = 2;
    write_file("tarvo/transact/LG5678.CAP", "taken");
    write_file("tarvo/transact/LG5679.CAP", "taken");
    sign_in("LG", true);
    // The sign-in still succeeds, because the transaction file could be made; only the capture
    // file is lacking.
    ASSERT_TRUE(open_session_record(session));
    session.recording_on = true;
    EXPECT_EQ(messages, Messages{"RC4: TARVO may not be able to record your answers"});
    EXPECT_EQ(transact("LG5678.REC"), "LG\r\n305419896\r\n");

    // Capture stays on and the next lesson end tries again.
    messages.clear();
    capture_answer("1", "yes", true);
    // The new capture file takes its counter from the clock at the lesson end, so the two tries
    // are now 5679 and 567A. With the old second they would both fail again.
    set_time(0x12345678 + 1);  // counter 5679 is taken, 567a is free
    record_lesson(session, verbs, 1, 1, false);
    EXPECT_EQ(messages, Messages{});
    EXPECT_EQ(transact("LG567A.CAP"),
              "LG\r\n"
              "305419897:\\TARVO\\C1\\VERBS\r\n"
              "1:+:yes\r\n");
}

// Fields are split at colons, and empty ones at the start of a line are skipped, so ::SK:Shifted
// is found under SK. The id must match whole and in case: neither Ab nor A finds AB.
TEST_F(SessionRecordTest, TheRollBookLookupTakesTheFirstLineWhoseIdMatchesExactly) {
    std::string roll =
        "ab:Lower Case:C2:K2\r\n"
        "AB:Ann Berg:CLASS1:C1\r\n"
        "AB:Second Line:CLASS9:C9\r\n"
        "LG:Lou Gale:CLASS1:C1:LOG\r\n"
        "LC:Lee Chan:CLASS2:LOGIC\r\n"
        "::SK:Shifted:CLASS3:C3\r\n";
    // A line far past its room, holding what would look like a line of its own.
    roll += "XX:" + std::string(77, 'x') + "EV:Evil:CLASS6:C6" + std::string(10000, 'y') + "\r\n";
    // The length is given because the text begins with a NUL, at which a string made from the bare
    // literal would end. The lines after this one must still be found.
    roll += std::string("\0\x01\xff:\0junk\n", 10);
    roll += "NE:No End:CLASS4:C4";  // the last line without a line end
    write_file("tarvo/transact/roll", roll);

    struct Case {
        const char* id;
        bool found;
        const char* name;
        const char* class_directory;
        bool log_answers;
    };
    // LC shows that logging does not depend on a whole field LOG in fifth place: LOGIC in the
    // fourth switches it on too.
    const Case cases[] = {
        {"AB", true, "Ann Berg", "CLASS1", false},
        {"ab", true, "Lower Case", "C2", false},
        {"Ab", false, "", "", false},
        {"LG", true, "Lou Gale", "CLASS1", true},
        {"LC", true, "Lee Chan", "CLASS2", true},
        {"SK", true, "Shifted", "CLASS3", false},
        {"NE", true, "No End", "CLASS4", false},
        {"XX", false, "", "", false},
        {"EV", false, "", "", false},
        {"A", false, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto entry = find_in_roll_book(c.id);
        ASSERT_EQ(entry.has_value(), c.found);
        // The sign-in switches the session's logging on from the entry.
        EXPECT_EQ(entry && entry->log_answers, c.log_answers);
        if (!entry) continue;
        EXPECT_EQ(entry->student_name, c.name);
        EXPECT_EQ(entry->class_directory, c.class_directory);
        EXPECT_EQ(entry->log_answers, c.log_answers);
    }
    EXPECT_EQ(messages, Messages{});
}

TEST_F(SessionRecordTest, ARollBookThatCannotBeReadIsRefusedWithItsMessage) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        Messages expected;
    };
    // A roll book that is missing or is no regular file gives the one message RC12. When the
    // directory itself is gone, the general message about the server comes first and RC11 follows
    // it.
    const Case cases[] = {
        {"missing", [] {}, {"RC12: TARVO cannot open the roll book"}},
        {"a FIFO", [this] { roll_as_fifo(); }, {"RC12: TARVO cannot open the roll book"}},
        {"a directory", [this] { roll_as_directory(); }, {"RC12: TARVO cannot open the roll book"}},
        {"no transaction directory",
         [this] { no_transaction_directory(); },
         {"TARVO cannot access the server", "RC11: TARVO cannot find the roll book"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(host_path("tarvo/transact"));
        make_directory("tarvo/transact/logfiles");
        c.prepare();
        // Messages pile up over the whole test, so they are cleared here for the comparison to see
        // this case's alone.
        messages.clear();
        EXPECT_FALSE(find_in_roll_book("AB"));
        EXPECT_EQ(messages, c.expected);
    }
}

TEST_F(SessionRecordTest, TheLogOfCompletedLessonsIsReadAtSignIn) {
    struct Case {
        const char* name;
        std::string log;
        std::vector<std::string> listed;
    };
    // The line end counts towards a line's length, and a line of one character is dropped: X with
    // its end is kept, a bare Y at the end of the file is not, nor is an empty line. Lines that
    // are too long or hold a NUL are dropped whole, and a repeated lesson is listed once.
    const Case cases[] = {
        {"short lines skipped, last line without its end",
         "\\TARVO\\C1\\VERBS\r\n\r\nX\r\n\\TARVO\\NOUNS",
         {"\\TARVO\\C1\\VERBS", "X", "\\TARVO\\NOUNS"}},
        {"one character without a line end", "\\A\r\nY", {"\\A"}},
        {"a line far past its room", std::string(10000, 'x') + "\r\n\\B\r\n", {"\\B"}},
        {"NUL bytes, LF line ends", std::string("\\C\0D\r\n\\E\n", 10), {"\\E"}},
        {"a lesson completed twice", "\\A\r\n\\A\r\n", {"\\A"}},
        {"Ctrl-Z ends the text", "\\A\r\n\x1a\\B\r\n", {"\\A"}},
        {"empty", "", {}},
    };
    // The tree is not cleared between cases, so every sign-in leaves its transaction file behind
    // and the next one has to take a later name. That does not matter here, as only the log and
    // the list are compared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_recorder();
        write_file("tarvo/transact/logfiles/AB.LOG", c.log);
        EXPECT_TRUE(open_session_record(session));
        EXPECT_EQ(completed_list(), c.listed);
        EXPECT_EQ(read_file("tarvo/transact/logfiles/AB.LOG"), c.log) << "the log is only read";
    }
    EXPECT_EQ(messages, Messages{});
}

TEST_F(SessionRecordTest, AMissingLogIsCreatedAndALongLogKeepsItsFirst512Lessons) {
    // With no log there yet, the sign-in makes an empty one and still succeeds.
    EXPECT_TRUE(open_session_record(session));
    EXPECT_TRUE(std::filesystem::is_regular_file(host_path("tarvo/transact/logfiles/AB.LOG")));
    EXPECT_EQ(read_file("tarvo/transact/logfiles/AB.LOG"), "");

    std::string log;
    // The log has 600 lines but the list holds 512, so S0 to S511 are kept and S512 is the first
    // one left out. The surplus gives no message.
    for (int i = 0; i < 600; ++i) log += "\\L\\S" + std::to_string(i) + "\r\n";
    write_file("tarvo/transact/logfiles/AB.LOG", log);
    reset_recorder();
    EXPECT_TRUE(open_session_record(session));
    EXPECT_EQ(recorder_state().completed_count, 512);
    EXPECT_TRUE(lesson_completed({"\\L", "S0"}));
    EXPECT_TRUE(lesson_completed({"\\L", "S511"}));
    EXPECT_FALSE(lesson_completed({"\\L", "S512"}));
    EXPECT_EQ(messages, Messages{});
}

TEST_F(SessionRecordTest, CompletedLessonsAreMarkedAndAPathThatCannotBeKeptGivesLb1) {
    EXPECT_FALSE(lesson_completed(verbs));
    add_completed_lesson(verbs);
    EXPECT_TRUE(lesson_completed(verbs));
    EXPECT_FALSE(lesson_completed(nouns));
    EXPECT_FALSE(lesson_completed({"\\TARVO\\c1", "VERBS"})) << "paths compare byte for byte";

    // Longer than a block of the completed-lessons pool.
    LessonPath huge{"\\" + std::string(3000, 'D'), "HUGE"};
    add_completed_lesson(huge);
    EXPECT_FALSE(lesson_completed(huge));
    EXPECT_EQ(messages, Messages{"LB1: Out of memory (RAM)"});
}

TEST_F(SessionRecordTest, AWholeSessionWritesItsFilesAsDosText) {
    sign_in("AB", true);  // LOG on the roll book line
    ASSERT_NO_FATAL_FAILURE(start_recording());
    // The capture file is begun at sign-in because logging is already on. It starts with the id
    // alone; the times come with each lesson's header.
    EXPECT_EQ(transact("AB5678.CAP"), "AB\r\n");

    capture_answer("1", "yes", true);
    // The answer is the last field of its line, so its colons are written as they are and need no
    // escape.
    capture_answer("2", "a:b:c", false);
    set_time(0x12345678 + 60);
    // Score 7 of 10 is written as 7/10. The last argument says that the lesson was completed, and
    // it alone decides whether the path goes into AB.LOG: NOUNS below is recorded but not logged.
    record_lesson(session, verbs, 7, 10, true);
    // Left early: score 0, not completed, its responses still written.
    capture_answer("1", "<GIVEUP>", false);
    set_time(0x12345678 + 120);
    record_lesson(session, nouns, 0, 4, false);
    set_time(0x12345678 + 180);
    close_session_record();
    close_session_record();  // a second ending writes nothing

    // Id and login time come first, then one line per lesson with the time of its end, and last
    // the logout time alone: 305419896 + 180 = 305420076.
    EXPECT_EQ(transact("AB5678.REC"),
              "AB\r\n"
              "305419896\r\n"
              "305419956:\\TARVO\\C1\\VERBS:7/10\r\n"
              "305420016:\\TARVO\\C1\\NOUNS:0/4\r\n"
              "305420076\r\n");
    EXPECT_EQ(transact("AB5678.CAP"),
              "AB\r\n"
              "305419956:\\TARVO\\C1\\VERBS\r\n"
              "1:+:yes\r\n"
              "2:-:a:b:c\r\n"
              "305420016:\\TARVO\\C1\\NOUNS\r\n"
              "1:-:<GIVEUP>\r\n");
    EXPECT_EQ(read_file("tarvo/transact/logfiles/AB.LOG"), "\\TARVO\\C1\\VERBS\r\n");
    // The lesson end has emptied the list of captured answers, so nothing is left over for a later
    // header.
    EXPECT_EQ(first_captured_answer(), nullptr);
    EXPECT_EQ(messages, Messages{});
}

TEST_F(SessionRecordTest, CaptureTurnedOnByALessonBeginsTheCaptureFileAtItsEnd) {
    ASSERT_NO_FATAL_FAILURE(start_recording());
    // Logging was off at sign-in, so only the transaction file exists so far.
    EXPECT_EQ(transact_names(), std::vector<std::string>{"AB5678.REC"});

    session.log_answers = true;  // the script's LOG line
    capture_answer("1", "yes", true);
    // The capture file is named after the lesson end, 0x12345678 + 60 = 0x123456B4, so its counter
    // differs from that of AB5678.REC.
    set_time(0x12345678 + 60);  // counter 56b4
    record_lesson(session, verbs, 1, 1, false);
    EXPECT_EQ(transact("AB56B4.CAP"),
              "AB\r\n"
              "305419956:\\TARVO\\C1\\VERBS\r\n"
              "1:+:yes\r\n");
    EXPECT_EQ(messages, Messages{});
}

TEST_F(SessionRecordTest, SessionStartFailuresAndWhatSurvivesThem) {
    struct Case {
        const char* name;
        const char* id;
        std::function<void()> prepare;
        bool recorded;
        Messages expected;
        std::vector<std::string> files;
    };
    // Without a transaction file the session is not recorded at all. A log that cannot be opened
    // costs only the list of completed lessons: RC14 is shown, and both session files are made as
    // usual.
    const Case cases[] = {
        {"no transaction directory",
         "AB",
         [this] { no_transaction_directory(); },
         false,
         {"TARVO cannot access the server", "RC1: TARVO cannot find its records"},
         {}},
        {"every name taken",
         "AB",
         [this] {
             recorder_state().record_name_attempts = 1;
             write_file("tarvo/transact/AB5678.REC", "taken");
         },
         false,
         {"RC3: TARVO cannot open record file"},
         {}},
        {"an id that cannot name a file",
         "A/BC",
         [] {},
         false,
         {"RC3: TARVO cannot open record file"},
         {}},
        {"the log is a directory",
         "LG",
         [this] { make_directory("tarvo/transact/logfiles/LG.LOG"); },
         true,
         {"RC14: TARVO cannot open your log file"},
         {"LG5678.CAP", "LG5678.REC"}},
        {"the log is a FIFO",
         "LG",
         [this] { make_fifo("tarvo/transact/logfiles/LG.LOG"); },
         true,
         {"RC14: TARVO cannot open your log file"},
         {"LG5678.CAP", "LG5678.REC"}},
        {"no log directory",
         "LG",
         [this] { std::filesystem::remove_all(host_path("tarvo/transact/logfiles")); },
         true,
         {"RC14: TARVO cannot open your log file"},
         {"LG5678.CAP", "LG5678.REC"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(host_path("tarvo/transact"));
        make_directory("tarvo/transact/logfiles");
        reset_recorder();
        sign_in(c.id, true);
        // Runs after reset_recorder because one case lowers record_name_attempts in the recorder's
        // state, which has to be the state the sign-in then uses.
        c.prepare();
        messages.clear();
        EXPECT_EQ(open_session_record(session), c.recorded);
        EXPECT_EQ(messages, c.expected);
        // The files are compared only for recorded sessions. In the first case there is no
        // directory left to list, and listing it would throw.
        if (c.recorded) {
            EXPECT_EQ(transact_names(), c.files);
        }
    }
}

// Where names are made by an exclusive create, a name whose file did not
// read back as written was passed over at the session start, although it
// may hold this session's first lines: the logout closes such a file, and
// leaves one that begins with another session's lines alone.
TEST_F(SessionRecordTest, TheLogoutClosesAPassedOverFileThatHoldsTheSessionsFirstLines) {
    sign_in("AB");
    ASSERT_NO_FATAL_FAILURE(start_recording());
    // Only this file has both first lines of the session. The next differs in the login second,
    // the one after in the id, and AB567C.REC does not exist; the logout must not create it.
    write_file("tarvo/transact/AB5679.REC", "AB\r\n305419896\r\n");
    write_file("tarvo/transact/AB567A.REC", "AB\r\n305419897\r\n");
    write_file("tarvo/transact/AB567B.REC", "AC\r\n305419896\r\n");
    recorder_state().unsure_transaction_files = {"AB5679.REC", "AB567A.REC", "AB567B.REC",
                                                 "AB567C.REC"};
    set_time(0x12345678 + 180);
    close_session_record();
    EXPECT_EQ(transact("AB5678.REC"), "AB\r\n305419896\r\n305420076\r\n");
    EXPECT_EQ(transact("AB5679.REC"), "AB\r\n305419896\r\n305420076\r\n");
    EXPECT_EQ(transact("AB567A.REC"), "AB\r\n305419897\r\n");
    EXPECT_EQ(transact("AB567B.REC"), "AC\r\n305419896\r\n");
    EXPECT_FALSE(std::filesystem::exists(host_path("tarvo/transact/AB567C.REC")));
    EXPECT_EQ(messages, Messages{});
}

TEST_F(SessionRecordTest, TheLogoutFailsWithItsMessage) {
    ASSERT_NO_FATAL_FAILURE(start_recording());
    // A directory under the file's name makes the append fail. This differs from a file that has
    // gone, for which the recorder begins a new one.
    std::filesystem::remove(host_path("tarvo/transact/AB5678.REC"));
    make_directory("tarvo/transact/AB5678.REC");
    close_session_record();
    EXPECT_EQ(messages, Messages{"RC6: TARVO may not have recorded your session"});
    EXPECT_EQ(transact_names(), std::vector<std::string>{})
        << "an append never makes a transaction file without its first lines";

    messages.clear();
    no_transaction_directory();
    // The failed logout did not end the record, so a second call tries again and reports the new
    // failure. After a logout that worked, a second call does nothing.
    close_session_record();
    EXPECT_EQ(messages,
              (Messages{"TARVO cannot access the server", "RC5: TARVO cannot find its records"}));
}

// A lesson end that fails drops that lesson's responses; the next lesson's
// header gets only its own. A log file that cannot grow loses only the
// completion: the responses are written.
TEST_F(SessionRecordTest, ALessonEndThatFailsDiscardsItsCapturedResponses) {
    // lesson_line, log_line and responses_written tell which of the failed lesson's three traces
    // are still found at the end: its line in the transaction file, its path in the log, and its
    // answers in the capture file.
    struct Case {
        const char* name;
        std::function<void()> fault;
        std::function<void()> repair;
        Messages expected;
        bool lesson_line;
        bool log_line;
        bool responses_written = false;
    };
    // Filled by a fault and written back by the matching repair, so that the second lesson is
    // appended to the session's own first lines.
    std::string saved_rec;
    auto remove = [this](const char* relative) {
        std::filesystem::remove_all(host_path(relative));
    };
    // The cases follow the order of writing: transaction file, log, capture file. RC7 and RC8 stop
    // before anything is written, RC9 loses just the log entry, and RC10 comes when the lesson and
    // the log entry are already in place.
    const Case cases[] = {
        {"RC7",
         [&] {
             saved_rec = transact("AB5678.REC");
             remove("tarvo/transact");
         },
         [&] {
             make_directory("tarvo/transact/logfiles");
             write_file("tarvo/transact/AB5678.REC", saved_rec);
             write_file("tarvo/transact/AB5678.CAP", "AB\r\n");
         },
         {"TARVO cannot access the server", "RC7: TARVO cannot find its records"},
         false,
         false},
        {"RC8",
         [&] {
             saved_rec = transact("AB5678.REC");
             remove("tarvo/transact/AB5678.REC");
             make_directory("tarvo/transact/AB5678.REC");
         },
         [&] {
             remove("tarvo/transact/AB5678.REC");
             write_file("tarvo/transact/AB5678.REC", saved_rec);
         },
         {"RC8: TARVO may not have recorded your session"},
         false,
         false},
        {"RC9",
         [&] {
             remove("tarvo/transact/logfiles/AB.LOG");
             make_directory("tarvo/transact/logfiles/AB.LOG");
         },
         [&] { remove("tarvo/transact/logfiles/AB.LOG"); },
         {"RC9: Your completed lesson may not be recorded"},
         true,
         false,
         true},
        {"RC10",
         [&] {
             remove("tarvo/transact/AB5678.CAP");
             make_directory("tarvo/transact/AB5678.CAP");
         },
         [&] {
             remove("tarvo/transact/AB5678.CAP");
             write_file("tarvo/transact/AB5678.CAP", "AB\r\n");
         },
         {"RC10: TARVO may not have recorded your answers"},
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(host_path("tarvo/transact"));
        make_directory("tarvo/transact/logfiles");
        reset_recorder();
        sign_in("AB", true);
        // The case before left the clock 120 seconds later. Without setting it back the files
        // would be called AB56F0 and not AB5678.
        set_time(0x12345678);
        ASSERT_NO_FATAL_FAILURE(start_recording());
        messages.clear();

        capture_answer("1", "lost", false);
        c.fault();
        set_time(0x12345678 + 60);
        record_lesson(session, verbs, 7, 10, true);
        EXPECT_EQ(messages, c.expected);
        EXPECT_EQ(first_captured_answer(), nullptr);

        c.repair();
        messages.clear();
        capture_answer("2", "kept", true);
        set_time(0x12345678 + 120);
        // This lesson is not marked completed, so the log can only hold VERBS, and only where the
        // first lesson end got that far.
        record_lesson(session, nouns, 5, 5, false);
        EXPECT_EQ(messages, Messages{});

        EXPECT_EQ(transact("AB5678.CAP"),
                  std::string("AB\r\n") +
                      (c.responses_written ? "305419956:\\TARVO\\C1\\VERBS\r\n1:-:lost\r\n" : "") +
                      "305420016:\\TARVO\\C1\\NOUNS\r\n"
                      "2:+:kept\r\n");
        std::string lessons =
            std::string(c.lesson_line ? "305419956:\\TARVO\\C1\\VERBS:7/10\r\n" : "") +
            "305420016:\\TARVO\\C1\\NOUNS:5/5\r\n";
        EXPECT_EQ(transact("AB5678.REC"), "AB\r\n305419896\r\n" + lessons);
        EXPECT_EQ(read_file("tarvo/transact/logfiles/AB.LOG"),
                  c.log_line ? "\\TARVO\\C1\\VERBS\r\n" : "");
    }
}

// recupdate and capupdate claim the files they merge by renaming them, also
// while the session goes on: the session's next lines go to new files of its
// own (the id and the session's login time first), never into the claimed
// ones, which the tools have read already.
TEST_F(SessionRecordTest, FilesClaimedByTheToolsAreBegunAgainUnderNewNames) {
    sign_in("AB", true);
    ASSERT_NO_FATAL_FAILURE(start_recording());
    // Renames a file just as the tools do to claim it. The session still knows the old name, which
    // it no longer finds at its next write.
    auto claim = [this](const char* name, const char* claimed) {
        std::filesystem::rename(host_path(std::string("tarvo/transact/") + name),
                                host_path(std::string("tarvo/transact/") + claimed));
    };
    claim("AB5678.REC", "AB5678.RCK");
    claim("AB5678.CAP", "AB5678.CPK");
    capture_answer("1", "yes", true);
    set_time(0x12345678 + 60);
    record_lesson(session, verbs, 7, 10, false);
    // The second transaction file is claimed as well, so the logout has to begin a third,
    // AB56F0.REC, named after 0x12345678 + 120.
    claim("AB56B4.REC", "AB56B4.RCK");
    set_time(0x12345678 + 120);
    close_session_record();
    EXPECT_EQ(messages, Messages{});

    EXPECT_EQ(transact_names(), (std::vector<std::string>{"AB5678.CPK", "AB5678.RCK", "AB56B4.CAP",
                                                          "AB56B4.RCK", "AB56F0.REC"}));
    EXPECT_EQ(transact("AB5678.RCK"), "AB\r\n305419896\r\n");
    EXPECT_EQ(transact("AB5678.CPK"), "AB\r\n");
    // The new file repeats the login second 305419896, although its name comes from the lesson
    // end. That second keeps the pieces of one session together.
    EXPECT_EQ(transact("AB56B4.RCK"), "AB\r\n305419896\r\n305419956:\\TARVO\\C1\\VERBS:7/10\r\n");
    EXPECT_EQ(transact("AB56B4.CAP"), "AB\r\n305419956:\\TARVO\\C1\\VERBS\r\n1:+:yes\r\n");
    EXPECT_EQ(transact("AB56F0.REC"), "AB\r\n305419896\r\n305420016\r\n");
}

// A directory name with a line end or a colon would make a record line of
// its own, or shift the fields of this one.
TEST_F(SessionRecordTest, ALessonPathThatNoRecordLineCanCarryIsNotRecorded) {
    ASSERT_NO_FATAL_FAILURE(start_recording());
    // The line feed in the first path would start a line that reads as a lesson of its own at
    // 305419999. The colon in the second would put B where the score belongs.
    for (const LessonPath& lesson :
         {LessonPath{"\\TARVO\\C1\n305419999:\\TARVO\\X", "A"}, LessonPath{"\\TARVO\\A:B", "C"}}) {
        messages.clear();
        record_lesson(session, lesson, 9, 9, true);
        EXPECT_EQ(messages, Messages{"RC8: TARVO may not have recorded your session"});
    }
    EXPECT_EQ(transact("AB5678.REC"), "AB\r\n305419896\r\n");
    // The lesson was passed as completed, yet the log stays empty too: a refused path reaches none
    // of the files.
    EXPECT_EQ(read_file("tarvo/transact/logfiles/AB.LOG"), "");
}

TEST_F(SessionRecordTest, NothingIsRecordedWhileRecordingIsOff) {
    sign_in("AB", true);
    capture_answer("1", "yes", true);
    // The flag is still off, as sign_in makes a fresh session and no record was opened. The lesson
    // end writes nothing, even for a completed lesson, and the captured answer does not stay in
    // the list.
    record_lesson(session, verbs, 1, 1, true);
    close_session_record();
    EXPECT_EQ(transact_names(), std::vector<std::string>{});
    EXPECT_EQ(first_captured_answer(), nullptr);
}

}  // namespace
}  // namespace tarvo::testing
