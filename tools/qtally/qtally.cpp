// qtally: the captured answers of one lesson, task by task.
#include "tools/qtally/qtally.h"

#include "common/machine/dos_files.h"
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

void couldnt_open(std::ostream& out, std::string_view name) {
    out << "Couldn't open " << name << " file";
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
    machine::DosFile script_file = machine::DosFile::open(script_path, machine::OpenMode::read);
    if (!script_file) {
        couldnt_open(out, script_path);
        return 0;
    }
    std::string capture_path = qtally::lesson_capture_path_of(script_path);
    machine::DosFile capture_file = machine::DosFile::open(capture_path, machine::OpenMode::read);
    if (!capture_file) {
        couldnt_open(out, capture_path);
        return 0;
    }
    out << "Capture report file name:\n" << std::flush;
    std::string report_name = read_answer(in);
    machine::DosFile report_file = machine::DosFile::open(report_name, machine::OpenMode::write);
    if (!report_file) {
        couldnt_open(out, report_name);
        return 0;
    }
    std::string script;
    std::string capture;
    records::read_dos_text(script_file, script);
    records::read_dos_text(capture_file, capture);
    records::write_dos_text(
        report_file, qtally::capture_report(script_path, script, capture, options.full_form));
    report_file.close();
    out.flush();
    return 0;
}

}  // namespace tarvo::tools
