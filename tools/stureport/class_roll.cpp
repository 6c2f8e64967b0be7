// get_classes and get_students: the classes file and the roll book.
#include <unordered_map>

#include "common/machine/person_text_file.h"
#include "common/records/classes_file.h"
#include "common/records/record_lines.h"
#include "common/records/record_paths.h"
#include "common/records/roll_book.h"
#include "tools/stureport/report_data.h"

namespace tarvo::tools::stureport {

namespace {

// The file open for reading, or none after `failure` and the system's reason
// went to `err`.
machine::PersonTextFile open_or_report(std::string_view path, std::string_view failure,
                                       std::ostream& err) {
    machine::DosError error = machine::DosError::none;
    machine::PersonTextFile file = machine::PersonTextFile::open(path, &error);
    // The reason is added right after `failure`, so the caller's text has to end with its own
    // separator, as both callers do with ": ". The file is returned either way and the caller
    // tests it.
    if (!file) err << failure << machine::dos_error_text(error) << '\n';
    return file;
}

// The next line that fits `room`; a longer one is reported and left out.
bool next_line(machine::PersonTextFile& file, std::string_view path, std::size_t room,
               std::string& line, std::ostream& err) {
    // Loops only past lines that are too long, so one oversized line costs that line and not the
    // rest of the file. Any other result that is not a line ends the reading with false.
    for (;;) {
        machine::LineRead read = file.next(line, room);
        if (read != machine::LineRead::too_long) return read == machine::LineRead::line;
        err << records::line_too_long_message(path, file.line_number(), room) << '\n';
    }
}

}  // namespace

bool get_classes(std::vector<ClassEntry>& classes, std::ostream& out, std::ostream& err) {
    out << "Reading list of classes.\n";
    machine::PersonTextFile file =
        open_or_report(records::classes_file_path, "get_classes - cannot open classes file: ", err);
    if (!file) return false;
    std::string line;
    while (next_line(file, records::classes_file_path, records::classes_line_room, line, err)) {
        auto read = records::read_class_line(line);
        // A line that does not parse as a class is passed over without a message.
        if (!read) continue;
        classes.push_back(ClassEntry{
            std::string(read->name), std::string(read->instructor), std::string(read->code), {}});
    }
    // A classes file that opens but yields no class fails just like one that cannot be opened.
    if (classes.empty()) {
        err << "get_classes - no class in the classes file\n";
        return false;
    }
    return true;
}

// Needs the list get_classes filled: students are attached to those entries, in roll book order.
bool get_students(std::vector<ClassEntry>& classes, std::ostream& out, std::ostream& err) {
    out << "Reading student roll.\n";
    machine::PersonTextFile file = open_or_report(
        records::roll_book_path,
        "get_students - cannot open the roll file " + std::string(records::roll_book_path) + ": ",
        err);
    if (!file) return false;
    // The first class of a code is the one a student joins.
    std::unordered_map<std::string, std::size_t> class_of_code;
    // Walks backwards so that the lowest index is written last and stays: with one code at 0 and
    // 2, 2 is stored first and then replaced by 0. The test comes before the decrement, so the
    // unsigned index never wraps inside the body and an empty list runs no turn.
    for (std::size_t i = classes.size(); i-- > 0;) class_of_code[classes[i].code] = i;
    std::string line;
    while (next_line(file, records::roll_book_path, records::roll_book_line_room, line, err)) {
        auto read = records::read_roll_book_line(line);
        // An entry without a class code is skipped silently, while a code that matches no class is
        // reported below.
        if (!read || !read->class_code) continue;
        auto found = class_of_code.find(std::string(*read->class_code));
        if (found == class_of_code.end()) {
            err << "get_students - no class for " << read->name << '\n';
            continue;
        }
        // The stored index stays valid because no class is added or removed while the roll is
        // read.
        classes[found->second].students.push_back(
            StudentEntry{std::string(read->id), std::string(read->name), {}});
    }
    // Entries left out do not count as failure, even when no student found a class.
    return true;
}

}  // namespace tarvo::tools::stureport
