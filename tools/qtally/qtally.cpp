// qtally: the captured answers of one lesson, task by task.
#include "tools/qtally/qtally.h"

#include "common/machine/dos_files.h"
#include "common/machine/person_text_file.h"
#include "common/records/dos_text.h"
#include "tools/qtally/capture_report.h"

namespace tarvo::tools {

namespace {

std::string read_answer(std::istream& in) {
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// The file open in `mode`, or none after the tool said it could not open it.
machine::DosFile open_or_say(const std::string& path, machine::OpenMode mode, std::ostream& out) {
    machine::DosFile file = machine::DosFile::open(path, mode);
    if (!file) out << "Couldn't open " << path << " file";
    return file;
}

// The lesson script, read as the player reads it: a UTF-8 script in the
// edition's bytes, as its captured answers are.
bool read_script_or_say(const std::string& path, std::string& script, std::ostream& out) {
    std::string bytes;
    if (machine::read_person_text(path, bytes)) {
        script = records::from_dos_text(bytes);
        return true;
    }
    out << "Couldn't open " << path << " file";
    return false;
}

}  // namespace

int run_qtally(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out,
               const QtallyOptions& options) {
    if (!arguments.empty()) {
        out << "\nusage: Type QTALLY at DOS prompt\n";
        return 0;
    }
    out << "Tarvo file path and name:\n" << std::flush;
    std::string script_path = read_answer(in);
    std::string script;
    if (!read_script_or_say(script_path, script, out)) return 0;
    std::string capture_path = qtally::lesson_capture_path_of(script_path);
    machine::DosFile capture_file = open_or_say(capture_path, machine::OpenMode::read, out);
    if (!capture_file) return 0;
    out << "Capture report file name:\n" << std::flush;
    std::string report_name = read_answer(in);
    machine::DosFile report_file = open_or_say(report_name, machine::OpenMode::write, out);
    if (!report_file) return 0;
    std::string capture;
    records::read_dos_text(capture_file, capture);
    records::write_dos_text(
        report_file, qtally::capture_report(script_path, script, capture, options.full_form));
    report_file.close();
    out.flush();
    return 0;
}

}  // namespace tarvo::tools
