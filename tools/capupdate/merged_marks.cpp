/*
 * Writes and reads back the marks that let a later run pass by answers already merged: marks_text
 * lays out lines made by merged_mark, and read_marks returns them only while the capture file
 * still matches the fingerprint on the first line.
 */
#include "tools/capupdate/merged_marks.h"

#include "common/machine/dos_files.h"
#include "common/records/journal.h"

namespace tarvo::tools::capupdate {

std::string marks_path(std::string_view capture_path) {
    std::string path(capture_path);
    path += marks_extension;
    return path;
}

std::string merged_mark(std::string_view name, std::string_view fingerprint) {
    std::string mark(name);
    mark += ' ';
    mark += fingerprint;
    return mark;
}

std::string_view mark_name(std::string_view mark) {
    // Without a blank, find gives npos and the whole mark is the name; "P1 12" gives "P1".
    return mark.substr(0, mark.find(' '));
}

std::set<std::string> read_marks(std::string_view capture_path) {
    std::set<std::string> marks;
    machine::DosFile file =
        machine::DosFile::open(marks_path(capture_path), machine::OpenMode::read);
    std::string line, capture_bytes;
    // This read also takes the fingerprint line off, so the loop below sees only marks.
    if (!file || !file.read_line(line) || !machine::read_whole_file(capture_path, capture_bytes) ||
        line != records::content_fingerprint(capture_bytes)) {
        return marks;
    }
    while (file.read_line(line)) {
        if (!line.empty()) marks.insert(line);
    }
    return marks;
}

std::string marks_text(std::string_view capture_fingerprint, const std::set<std::string>& marks) {
    std::string text(capture_fingerprint);
    text += "\r\n";
    for (const std::string& mark : marks) {
        text += mark;
        text += "\r\n";
    }
    return text;
}

}  // namespace tarvo::tools::capupdate
