// Stand-ins for the session recorder until the recorder itself lands; this
// file goes then. Only the roll book lookup does its real work here.
#include <string>
#include <vector>

#include "common/machine/dos_files.h"
#include "common/machine/services.h"
#include "common/records/roll_book.h"
#include "common/records/record_paths.h"
#include "player/recorder/session_record.h"
#include "player/session/panic.h"

namespace tarvo::player {

namespace {

// The list is made on the first call and lives until the program ends. add_completed_lesson and
// lesson_completed share it, and it is held in memory only.
std::vector<std::string>& completed_lessons() {
    static std::vector<std::string> lessons;
    return lessons;
}

}  // namespace

std::optional<RollBookEntry> find_in_roll_book(std::string_view id) {
    // Checked before the open, so an unreachable directory shows RC11, and RC12 is left for a roll
    // book that fails to open.
    if (!machine::server_check(std::string(records::transaction_directory))) {
        panic("RC11: TARVO cannot find the roll book");
        return std::nullopt;
    }
    machine::DosFile roll =
        machine::DosFile::open(records::roll_book_path, machine::OpenMode::read);
    if (!roll) {
        panic("RC12: TARVO cannot open the roll book");
        return std::nullopt;
    }
    std::string line;
    while (roll.read_line(line)) {
        std::optional<records::RollBookLine> entry = records::read_roll_book_line(line);
        // Lines that do not parse are skipped like those of other students; the first matching
        // line wins.
        if (!entry || entry->id != id) continue;
        // The texts are copied into strings of their own, as `line` ends with this call.
        return RollBookEntry{std::string(entry->name), std::string(entry->class_directory),
                             entry->capture_answers};
    }
    return std::nullopt;
}

// Reports success without creating a file.
bool open_session_record() { return true; }

void capture_answer(std::string_view, std::string_view, bool) {}

void record_lesson(const LessonPath&, int, int, bool) {}

void close_session_record() {}

// Appends without looking for an earlier entry; a lesson added twice is stored twice, which does
// not change the answer of lesson_completed.
void add_completed_lesson(const LessonPath& lesson) { completed_lessons().push_back(lesson.text()); }

bool lesson_completed(const LessonPath& lesson) {
    for (const std::string& path : completed_lessons()) {
        if (path == lesson.text()) return true;
    }
    return false;
}

}  // namespace tarvo::player
