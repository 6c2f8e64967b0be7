/*
 * Turns the bytes of a lesson script into a sorted list of diagnostics and prints them for each
 * file named. run_lsncheck reads a file, replaces a taskbase by its listing and passes the text to
 * check_script. That converts it to screen bytes, walks it into a ScriptModel and ties the model's
 * tasks to the records of the player's own loader. The checks of tasks, texts and examples then
 * add to one Findings list. The model points into the loaded lesson, so the lesson must stay
 * loaded until the last check is done.
 */
#include "tools/lsncheck/lsncheck.h"

#include <algorithm>
#include <set>

#include "common/machine/dos_files.h"
#include "common/machine/drives.h"
#include "common/machine/lesson_argument.h"
#include "common/machine/person_text.h"
#include "common/machine/utf8.h"
#include "lesson/directive_syntax.h"
#include "lesson/judging_options.h"
#include "lesson/lesson.h"
#include "lesson/match_answer.h"
#include "lesson/pools.h"
#include "lesson/script_lines.h"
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
            // Bytes of the form 10xxxxxx continue a UTF-8 character and add nothing, so columns
            // count characters and not bytes.
            ++place.column;
        }
    }
    return place;
}

std::string code_point_name(char32_t c) {
    static const char digits[] = "0123456789ABCDEF";
    std::string name = "U+";
    // Four hex digits, or six above U+FFFF, written from the highest down: for 0x416 the shifts
    // 12, 8, 4 and 0 give U+0416.
    int width = c > 0xFFFF ? 6 : 4;
    for (int shift = (width - 1) * 4; shift >= 0; shift -= 4) name += digits[(c >> shift) & 0xF];
    return name;
}

const char* edition_name(player::Edition edition) {
    return edition == player::Edition::russian ? "Russian" : "general";
}

// A script is taken for one written for the other edition when at least
// this many of its characters cannot be shown here and that edition shows
// them (a Russian lesson checked for the general edition has one per letter).
constexpr std::size_t other_edition_threshold = 3;

// The screen bytes of the script; characters the edition cannot show are
// reported where they stand in the file. When most of them are letters of
// the other edition, one message says so and names the option to use
// instead of one message per letter.
std::string screen_bytes(std::string_view bytes, player::Edition edition,
                         std::vector<Diagnostic>& found) {
    // Text that is not UTF-8 is taken to be in screen bytes already and goes on unchanged, with
    // nothing reported.
    if (!machine::is_utf8_text(bytes)) return std::string(bytes);
    std::vector<machine::UnshowableCharacter> unshowable;
    std::string converted =
        machine::utf8_to_screen_bytes(bytes, character_set_of(edition), &unshowable);
    if (unshowable.empty()) return converted;

    player::Edition other =
        edition == player::Edition::russian ? player::Edition::general : player::Edition::russian;
    std::vector<machine::UnshowableCharacter> unshowable_there;
    // Only the list of failures matters here, so the converted text is dropped. Both lists hold
    // offsets into the same `bytes`, which is why they can be compared.
    machine::utf8_to_screen_bytes(bytes, character_set_of(other), &unshowable_there);
    std::set<std::size_t> not_there;
    for (const machine::UnshowableCharacter& u : unshowable_there) not_there.insert(u.offset);
    // These point into `unshowable`, which must not change while they are in use.
    std::vector<const machine::UnshowableCharacter*> shown_there;
    for (const machine::UnshowableCharacter& u : unshowable) {
        if (!not_there.count(u.offset)) shown_there.push_back(&u);
    }
    // Both conditions are needed: a few stray letters do not make a script foreign, nor do many
    // when most are unknown to both editions. Of 10 unshowable characters, 5 shown by the other
    // edition are not enough (10 > 10 fails), but 6 are (12 > 10).
    bool other_edition =
        shown_there.size() >= other_edition_threshold && shown_there.size() * 2 > unshowable.size();
    if (other_edition) {
        const machine::UnshowableCharacter& first = *shown_there.front();
        Diagnostic d = place_of(bytes, first.offset);
        d.severity = Severity::error;
        std::string example;
        machine::append_utf8(example, first.character);
        d.text = std::to_string(shown_there.size()) + " characters of this script, the first " +
                 example + " here, are shown by the " + edition_name(other) +
                 " edition and not by the " + edition_name(edition) +
                 " one (they become '?'): the script is written for the " + edition_name(other) +
                 " edition; check it with " +
                 (other == player::Edition::russian ? "lsncheck --russian"
                                                    : "lsncheck without --russian");
        found.push_back(std::move(d));
    }
    for (const machine::UnshowableCharacter& u : unshowable) {
        // What neither edition can show still gets a message of its own, even after the summary.
        if (other_edition && !not_there.count(u.offset)) continue;  // told above
        Diagnostic d = place_of(bytes, u.offset);
        d.severity = Severity::error;
        std::string shown;
        machine::append_utf8(shown, u.character);
        d.text = "the character " + shown + " (" + code_point_name(u.character) +
                 ") cannot be shown by the " + edition_name(edition) + " edition: it becomes '?'";
        found.push_back(std::move(d));
    }
    return converted;
}

// The lesson's directory as a DOS path with its drive: "O:\TARVO\LAB1".
std::string directory_of(std::string_view dos_path) {
    machine::ResolvedPath resolved = machine::drive_table().resolve(dos_path);
    std::string dos = resolved.dos_path;
    // The file name is cut off at the last backslash. A lesson directly in the root, such as
    // \LAB1.LSN on drive O, has that backslash at position 0 and gives just "O:".
    std::size_t last = dos.rfind('\\');
    std::string directory = last == std::string::npos || last == 0 ? "" : dos.substr(0, last);
    return std::string(1, resolved.drive) + ":" + directory;
}

// Whether a SPEAK directive in the task's texts makes it a speaking task,
// whose answer is spoken and never judged.
bool is_speaking_task(const ScriptModel& model, std::size_t index) {
    // Header texts carry task -1 and so never match an index.
    for (const PlacedText& text : model.texts) {
        if (text.task != static_cast<int>(index)) continue;
        // Each '<' of the text is tried in turn, as SPEAK may follow other directives or a '<'
        // that begins none.
        for (std::size_t at = text.text.find('<'); at != std::string::npos;
             at = text.text.find('<', at + 1)) {
            std::string_view rest =
                std::string_view(text.text).substr(player::keyword_start(text.text, at));
            if (player::find_directive_slot(rest) == player::slot::speak) return true;
        }
    }
    return false;
}

// With COMP the question window is headed by the task's name (not for a
// task named `0`): a name the task judges right gives its answer away.
void check_comp_heading(const CheckedTask& task, player::Edition edition, Findings& findings) {
    const player::TaskRecord* record = task.record;
    if (!record || !(record->options & player::TaskOption::COMP) || task.name == "0") return;
    // A student could not type a name this long, so it cannot give an answer away.
    if (task.name.size() > player::max_answer_length) return;
    player::JudgingOptions judging = player::judging_options(record->options, edition);
    // The name is matched as if it had been typed, under the task's own options. The first right
    // answer that fits ends the search, so a task gets at most one such warning.
    for (const player::AnswerEntry* right = record->right_answers; right; right = right->next) {
        if (!right->pattern || !player::match_answer(right->pattern, task.name, judging)) continue;
        findings.warning(task.at, 0,
                         "with COMP the question is headed by the task name '" + task.name +
                             "', and that is a right answer ('" +
                             std::string(player::trim(right->pattern)) +
                             "'): the heading gives the answer away (rename the task)");
        return;
    }
}

void check_tasks(const ScriptModel& model, player::Edition edition, Findings& findings) {
    for (std::size_t index = 0; index < model.tasks.size(); ++index) {
        const CheckedTask& task = model.tasks[index];
        if (task.name.empty()) continue;  // reported with its line
        bool any_answer = !task.answers.empty();
        // These answers come from the walked lines and not from the loader's record, so this check
        // also works for a task that has no record.
        bool any_right = std::any_of(task.answers.begin(), task.answers.end(),
                                     [](const CheckedAnswer& a) { return a.right; });
        if (any_answer && !task.has_question) {
            findings.warning(task.at, 0,
                             "task '" + task.name + "' has answers but no question line ('?')");
        }
        // A question with only wrong answers is warned about too. The search for SPEAK goes
        // through all the texts, so it stands last and runs only when the cheaper tests have
        // passed.
        if (task.has_question && !any_right && !is_speaking_task(model, index)) {
            findings.warning(task.at, 0,
                             "task '" + task.name +
                                 "' has a question but no right answer ('+'): no answer "
                                 "can be judged right");
        }
        check_comp_heading(task, edition, findings);
    }
}

}  // namespace

std::vector<Diagnostic> check_script(std::string_view dos_path, std::string_view bytes,
                                     const CheckOptions& options) {
    Findings findings;
    // The conversion comes first because the walker and the loader must both read the same screen
    // bytes. It writes straight into the findings' list, which has the original file's positions
    // for these messages.
    std::string text = screen_bytes(bytes, options.edition, findings.list);
    ScriptModel model = walk_script(text, findings);

    // The player's own loader gives each task its options and answers.
    player::Lesson lesson = player::Lesson::from_bytes(
        text, {options.edition, [&](std::string_view message) {
                   // The loader hands over a message without a place, so it is shown at the start
                   // of the file.
                   findings.list.push_back({1, 1, Severity::error, std::string(message)});
               }});
    // Records are paired with the model's tasks by order, not by name. With tasks A, a nameless
    // one and B, and records A and B, index 0 takes A, index 1 is passed over and index 2 takes B.
    // A task left without a partner keeps a null record, which the checks that use records test
    // for.
    std::size_t index = 0;
    for (player::TaskRecord* record = lesson.first_task(); record; record = record->next) {
        // The loader skips a task without a name.
        while (index < model.tasks.size() && model.tasks[index].name.empty()) ++index;
        if (index == model.tasks.size()) break;
        model.tasks[index++].record = record;
    }

    LessonPlace place{directory_of(dos_path), options.edition};
    check_tasks(model, options.edition, findings);
    check_texts(model, place, findings);
    check_examples(model, place, findings);
    // The record pointers in `model` are not to be used from here on, so any new check that needs
    // them belongs above this line.
    lesson = player::Lesson();  // the tasks released before the other pools
    player::pool_release_all();

    std::vector<Diagnostic> list = std::move(findings.list);
    // Sorting by line and then column brings the findings of the separate checks into reading
    // order. The sort is stable, so messages at the same place stay in the order in which they
    // were found.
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
    // main() refuses an empty list before it calls this, so the test serves direct callers.
    if (arguments.empty()) {
        err << "lsncheck: name the lesson scripts to check\n";
        return 2;
    }
    bool errors = false;
    for (const std::string& file : arguments) {
        // The file is opened through its DOS path, but messages name it as the user gave it.
        std::string dos_path = machine::lesson_argument_dos_path(file);
        std::string bytes;
        if (!machine::read_whole_file(dos_path, bytes)) {
            err << file << ": cannot read the file\n";
            // An unreadable file makes the exit status 1, yet the remaining files are still
            // checked.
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
            // From here the positions count lines of the listing, which the changed name tells the
            // user. The DOS path stays that of the taskbase, so files beside it are still found.
            bytes = std::move(listing);
            shown_as = file + " (tbdump)";
        }
        for (const Diagnostic& d : check_script(dos_path, bytes, options)) {
            out << format_diagnostic(shown_as, d) << '\n';
            // Once set, the flag stays set for all later files. Warnings are printed but leave the
            // exit status at 0.
            errors = errors || d.severity == Severity::error;
        }
    }
    return errors ? 1 : 0;
}

}  // namespace tarvo::tools::lsncheck
