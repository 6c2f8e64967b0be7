#pragma once
// A whole lesson on the test machine: the English string file loaded, a
// script written into the lab, the keys scripted, the lesson run in
// single-lesson mode, and every screen the player showed kept for reading.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/machine/machine.h"
#include "lesson/task_record.h"
#include "player/session/session.h"
#include "tests/harness/lab_fixture.h"

namespace tarvo::testing {

// Keeps the text of every screen that was brought up to date: the screens
// the student saw while the player waited for a key.
class RecordingDisplay final : public machine::DisplaySink {
public:
    void present(const machine::VideoState& video) override;
    void bell() override { ++bells; }

    std::vector<std::string> frames;
    int bells = 0;
};

class LessonFixture : public LabFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the lesson `script` ("\n" line ends, written as DOS text) as
    // LESSON.LSN and returns run_lesson's result.
    int play(std::string_view script);

    // Opens the lesson without running it, for tests that run one task: the
    // task the task list gives first, or none.
    player::TaskRecord* open(std::string_view script);
    // The next task after the current one was finished.
    player::TaskRecord* finish_and_next(player::TaskRecord* task);
    // Ends a lesson opened with open(); the fixture also ends every test with it.
    void close();

    // The last screen shown that contains `text` (empty when none did).
    std::string screen_with(std::string_view text) const;
    bool any_screen_has(std::string_view text) const { return !screen_with(text).empty(); }
    // Screens shown so far (cleared with clear_frames()).
    const std::vector<std::string>& frames() const { return display_->frames; }
    void clear_frames() { display_->frames.clear(); }

    // Keys: text then Enter, and the other keys by name.
    void answer(std::string_view text);

    RecordingDisplay* display_ = nullptr;
    // The single-lesson session the lessons run in.
    player::Session session;
    player::OpenedLesson opened_;  // the lesson open() opened
};

// One row of a screen dump.
std::string row_of(const std::string& screen, int row);

}  // namespace tarvo::testing
