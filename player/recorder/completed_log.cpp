// The student's log file read into the completed-lessons list at sign-in.
#include "common/machine/dos_files.h"
#include "common/records/log_file.h"
#include "common/records/record_lines.h"
#include "lesson/panic.h"
#include "player/base/ui_text.h"
#include "player/recorder/completed_lessons.h"
#include "player/recorder/record_files.h"
#include "player/recorder/recorder_state.h"

namespace tarvo::player {

namespace {

// Every student can write a log file: what it holds is read, never trusted.
void read_log_lines(machine::DosFile& log) {
    records::RecordLineReader lines(log, records::log_line_room);
    std::string line;
    bool line_ended = false;
    records::LineRead read;
    while ((read = lines.next(line, line_ended)) != records::LineRead::end) {
        if (read != records::LineRead::line) continue;
        auto lesson_path = records::read_log_line(line, line_ended);
        // A lesson path holds no NUL, so such a line names no lesson.
        if (!lesson_path || lesson_path->find('\0') != std::string_view::npos) continue;
        CompletedAdd added = add_completed_path(*lesson_path);
        if (added == CompletedAdd::list_full) return;
        if (added == CompletedAdd::no_memory) {
            panic(out_of_memory_message(ui_text(UiText::lb1_completed_list)));
            return;
        }
    }
}

}  // namespace

bool read_completed_log() {
    auto path = student_log_path(recorder_state().student_id);
    if (!path) return false;
    // A missing log is made; anything but a regular file (a directory, a
    // FIFO) is refused without blocking.
    bool exists = machine::file_exists(*path);
    machine::DosFile log =
        machine::DosFile::open(*path, exists ? machine::OpenMode::read : machine::OpenMode::append);
    if (!log) return false;
    if (exists) read_log_lines(log);
    return true;
}

}  // namespace tarvo::player
