// The student's log of completed lessons on any bytes, read as the session
// record opens, then the lessons asked about and completed as the lesson
// menu and the lesson end do. The first line of the input is also asked
// about as a lesson path, split at its last backslash.
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/support/fuzz_lab.h"
#include "fuzz/support/player_state.h"
#include "lesson/panic.h"
#include "player/base/lesson_path.h"
#include "player/base/session.h"
#include "player/recorder/recorder_state.h"
#include "player/recorder/session_record.h"

namespace {

// A lesson path is made of file names, which hold no NUL.
tarvo::player::LessonPath split_lesson_path(std::string_view line) {
    line = line.substr(0, line.find('\0'));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t last = line.rfind('\\');
    if (last == std::string_view::npos) return {"", std::string(line)};
    return {std::string(line.substr(0, last)), std::string(line.substr(last + 1))};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvo;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzz::FuzzLab& lab = fuzz::FuzzLab::fresh();
    fuzz::begin_player_input();
    lab.make_record_tree();
    lab.write_file("TARVO/TRANSACT/LOGFILES/AB.LOG", bytes);
    player::Session session{.student_id = "AB"};
    if (!player::open_session_record(session)) std::abort();  // the lab has its records
    session.recording_on = true;

    const std::vector<player::LessonPath> lessons = {
        {"\\TARVO\\C1", "VERBS"},
        {"", "X"},
        {"\\TARVO\\C1", ""},
        split_lesson_path(bytes.substr(0, bytes.find('\n'))),
    };
    for (const player::LessonPath& lesson : lessons) (void)player::lesson_completed(lesson);
    for (const player::LessonPath& lesson : lessons) {
        bool panicked = false;
        player::set_panic_observer([&panicked](std::string_view) { panicked = true; });
        bool room = player::recorder_state().completed_count < player::completed_lessons_limit ||
                    player::lesson_completed(lesson);
        player::add_completed_lesson(lesson);
        // A lesson completed is marked from then on, while the list has room
        // and its copy could be made.
        if (!lesson.empty() && room && !panicked && !player::lesson_completed(lesson)) std::abort();
    }
    player::set_panic_observer([](std::string_view) {});
    player::close_session_record();
    // The recorder writes into the transaction directory and nowhere else.
    if (!lab.only_files_under("TARVO/TRANSACT")) std::abort();
    fuzz::end_player_input();
    return 0;
}
