#include "tools/lsncheck/lsncheck.h"

#include <algorithm>

#include "common/machine/dos_files.h"
#include "common/machine/drives.h"
#include "common/machine/lesson_argument.h"
#include "common/machine/person_text.h"
#include "common/machine/utf8.h"
#include "lesson/lesson.h"
#include "lesson/pools.h"
#include "tools/lsncheck/script_model.h"
#include "tools/tbdump/tbdump.h"

namespace tarvo::tools::lsncheck {

namespace {

machine::CharacterSet character_set_of(player::Edition edition) {
    return edition == player::Edition::russian ? machine::CharacterSet::cyrillic
                                               : machine::CharacterSet::cp437;
}

// Line and character of a byte offset in UTF-8 text.
Diagnostic place_of(std::string_view utf8, std::size_t offset) {
    Diagnostic place;
    place.line = 1;
    place.column = 1;
    for (std::size_t i = 0; i < offset && i < utf8.size(); ++i) {
        auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte == '\n') {
            ++place.line;
            place.column = 1;
        } else if ((byte & 0xC0) != 0x80) {
            ++place.column;
        }
    }
    return place;
}

std::string code_point_name(char32_t c) {
    static const char digits[] = "0123456789ABCDEF";
    std::string name = "U+";
    int width = c > 0xFFFF ? 6 : 4;
    for (int shift = (width - 1) * 4; shift >= 0; shift -= 4) name += digits[(c >> shift) & 0xF];
    return name;
}

// The screen bytes of the script; characters the edition cannot show are
// reported where they stand in the file.
std::string screen_bytes(std::string_view bytes, player::Edition edition,
                         std::vector<Diagnostic>& found) {
    if (!machine::is_utf8_text(bytes)) return std::string(bytes);
    std::vector<machine::UnshowableCharacter> unshowable;
    std::string converted =
        machine::utf8_to_screen_bytes(bytes, character_set_of(edition), &unshowable);
    for (const machine::UnshowableCharacter& u : unshowable) {
        Diagnostic d = place_of(bytes, u.offset);
        d.severity = Severity::error;
        std::string shown;
        machine::append_utf8(shown, u.character);
        d.text = "the character " + shown + " (" + code_point_name(u.character) +
                 ") cannot be shown by the " +
                 (edition == player::Edition::russian ? "Russian" : "general") +
                 " edition: it becomes '?'";
        found.push_back(std::move(d));
    }
    return converted;
}

// The lesson's directory as a DOS path with its drive: "O:\TARVO\LAB1".
std::string directory_of(std::string_view dos_path) {
    machine::ResolvedPath resolved = machine::drive_table().resolve(dos_path);
    std::string dos = resolved.dos_path;
    std::size_t last = dos.rfind('\\');
    std::string directory = last == std::string::npos || last == 0 ? "" : dos.substr(0, last);
    return std::string(1, resolved.drive) + ":" + directory;
}

void check_tasks(const ScriptModel& model, Findings& findings) {
    for (const CheckedTask& task : model.tasks) {
        if (task.name.empty()) continue;  // reported with its line
        bool any_answer = !task.answers.empty();
        bool any_right = std::any_of(task.answers.begin(), task.answers.end(),
                                     [](const CheckedAnswer& a) { return a.right; });
        if (any_answer && !task.has_question) {
            findings.warning(task.at, 0,
                             "task '" + task.name + "' has answers but no question line ('?')");
        }
        if (task.has_question && !any_right) {
            findings.warning(task.at, 0,
                             "task '" + task.name +
                                 "' has a question but no right answer ('+'): no answer "
                                 "can be judged right");
        }
    }
}

}  // namespace

std::vector<Diagnostic> check_script(std::string_view dos_path, std::string_view bytes,
                                     const CheckOptions& options) {
    Findings findings;
    std::string text = screen_bytes(bytes, options.edition, findings.list);
    ScriptModel model = walk_script(text, findings);

    // The player's own loader gives each task its options and answers.
    player::Lesson lesson = player::Lesson::from_bytes(
        text, {options.edition, [&](std::string_view message) {
                   findings.list.push_back({1, 1, Severity::error, std::string(message)});
               }});
    std::size_t index = 0;
    for (player::TaskRecord* record = lesson.first_task(); record; record = record->next) {
        // The loader skips a task without a name.
        while (index < model.tasks.size() && model.tasks[index].name.empty()) ++index;
        if (index == model.tasks.size()) break;
        model.tasks[index++].record = record;
    }

    LessonPlace place{directory_of(dos_path), options.edition};
    check_tasks(model, findings);
    check_texts(model, place, findings);
    check_examples(model, place, findings);
    lesson = player::Lesson();  // the tasks released before the other pools
    player::pool_release_all();

    std::vector<Diagnostic> list = std::move(findings.list);
    std::stable_sort(list.begin(), list.end(), [](const Diagnostic& a, const Diagnostic& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    return list;
}

std::string format_diagnostic(std::string_view file, const Diagnostic& d) {
    return std::string(file) + ":" + std::to_string(d.line) + ":" + std::to_string(d.column) +
           ": " + (d.severity == Severity::error ? "error" : "warning") + ": " + d.text;
}

int run_lsncheck(const std::vector<std::string>& arguments, const CheckOptions& options,
                 std::ostream& out, std::ostream& err) {
    if (arguments.empty()) {
        err << "lsncheck: name the lesson scripts to check\n";
        return 2;
    }
    bool errors = false;
    for (const std::string& file : arguments) {
        std::string dos_path = machine::lesson_argument_dos_path(file);
        std::string bytes;
        if (!machine::read_whole_file(dos_path, bytes)) {
            err << file << ": cannot read the file\n";
            errors = true;
            continue;
        }
        std::string shown_as = file;
        if (bytes.starts_with("TB")) {
            // A taskbase is checked as its listing: the lines tbdump shows.
            std::string listing;
            std::string error;
            if (!tools::tbdump::dump_taskbase(bytes, listing, error)) {
                out << file << ":1:1: error: " << error << '\n';
                errors = true;
                continue;
            }
            bytes = std::move(listing);
            shown_as = file + " (tbdump)";
        }
        for (const Diagnostic& d : check_script(dos_path, bytes, options)) {
            out << format_diagnostic(shown_as, d) << '\n';
            errors = errors || d.severity == Severity::error;
        }
    }
    return errors ? 1 : 0;
}

}  // namespace tarvo::tools::lsncheck
