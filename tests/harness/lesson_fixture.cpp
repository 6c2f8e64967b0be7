/*
 * Runs lesson scripts through the player and records the text of each screen presented on the way.
 * A test queues its keys with answer() or the base helpers, then calls play() for a whole lesson,
 * or open() and finish_and_next() to go task by task. Both routes write the script to the same
 * LESSON.LSN and share one session. The recorded frames are searched afterwards with
 * screen_with().
 */
#include "tests/harness/lesson_fixture.h"

#include <sstream>

#include "common/machine/test_machine.h"
#include "lesson/edition.h"
#include "lesson/lesson_script.h"
#include "lesson/pools.h"
#include "player/base/session.h"
#include "player/directives/directive_lesson.h"
#include "player/directives/directive_state.h"
#include "player/directives/task_list.h"
#include "player/exercise/answer_editor.h"
#include "player/menus/string_file.h"
#include "player/recorder/recorder_state.h"
#include "player/screen/text_writer.h"
#include "player/screen/windows.h"
#include "player/session/player_reset.h"
#include "player/session/session.h"
#include "tests/harness/shipped_strings.h"

namespace tarvo::testing {

void RecordingDisplay::present(const machine::VideoState&) {
    // The text comes from the machine's current screen, not from the argument, so each frame is a
    // copy of the screen at the moment of the call.
    frames.push_back(machine::dump_screen_text());
}

void LessonFixture::SetUp() {
    LabFixture::SetUp();
    auto display = std::make_unique<RecordingDisplay>();
    // The machine owns the display after the move below; display_ only borrows it and is valid as
    // long as that machine keeps this display.
    display_ = display.get();
    machine::the_machine().display = std::move(display);
    machine_.display = nullptr;  // the headless display is gone

    player::reset_player_state(player::ResetScope::program);
    // Loading follows the program-wide reset because that reset discards the string file. A failed
    // load leaves SetUp() here, before the session is started.
    ASSERT_TRUE(load_shipped_strings());
    player::load_key_table();
    session.single_lesson_mode = true;
    session.script_path = "LESSON.LSN";
    session.entry.student_name = "TARVO User";
    player::start_session(session);
}

void LessonFixture::TearDown() {
    // The player is reset while O: is still mapped and the lab still exists; the base teardown
    // removes both.
    player::reset_player_state(player::ResetScope::program);
    LabFixture::TearDown();
}

int LessonFixture::play(std::string_view script) {
    write_dos_text("LESSON.LSN", script);
    return player::run_lesson(session, "LESSON.LSN");
}

player::TaskRecord* LessonFixture::open(std::string_view script) {
    write_dos_text("LESSON.LSN", script);
    session.current_lesson = "LESSON.LSN";
    opened_ = player::open_lesson(session, "LESSON.LSN");
    // A null result can mean that the lesson did not open; opened_ keeps the outcome for the test
    // to inspect.
    if (!opened_.ready) return nullptr;
    return player::next_task();
}

player::TaskRecord* LessonFixture::finish_and_next(player::TaskRecord* task) {
    player::finish_task(task);
    return player::next_task();
}

void LessonFixture::close() {
    player::reset_player_state(player::ResetScope::lesson);
}

std::string LessonFixture::screen_with(std::string_view text) const {
    // Searching from the newest frame back returns the latest match. The result is a copy, so it
    // outlives clear_frames().
    for (auto frame = display_->frames.rbegin(); frame != display_->frames.rend(); ++frame) {
        if (frame->find(text) != std::string::npos) return *frame;
    }
    return {};
}

void LessonFixture::answer(std::string_view text) {
    // This only queues keys, so call it before play(), which returns once the lesson has ended.
    type_text(text);
    type_keys({machine::keys::enter});
}

std::string row_of(const std::string& screen, int row) {
    std::istringstream lines(screen);
    std::string line;
    for (int i = 0; i <= row; ++i) {
        // A row past the end gives an empty string: for "a\nb", row 1 is "b" and row 2 is empty.
        if (!std::getline(lines, line)) return {};
    }
    return line;
}

}  // namespace tarvo::testing
