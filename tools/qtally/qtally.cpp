// qtally: the captured answers of one lesson, task by task.
#include "tools/qtally/qtally.h"

#include <cstdio>
#include <utility>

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
        script = records::from_dos_text(std::move(bytes));
        return true;
    }
    out << "Couldn't open " << path << " file";
    return false;
}

// DOS text written through a buffer of its own, line ends as CR LF.
class DosTextWriter {
public:
    explicit DosTextWriter(machine::DosFile& file) : file_(file) { buffer_.reserve(capacity); }

    void write(std::string_view text) {
        while (!text.empty()) {
            std::size_t end = text.find('\n');
            if (end == std::string_view::npos) {
                buffer_ += text;
                break;
            }
            buffer_.append(text.data(), end);
            buffer_ += "\r\n";
            text.remove_prefix(end + 1);
            if (buffer_.size() >= capacity) flush();
        }
    }
    // DOS text as it stands.
    void write_dos(std::string_view bytes) {
        if (buffer_.size() + bytes.size() <= capacity) {
            buffer_ += bytes;
            return;
        }
        flush();
        if (bytes.size() < capacity) {
            buffer_ += bytes;
        } else if (!file_.write(bytes)) {
            ok_ = false;
        }
    }
    bool flush() {
        if (!buffer_.empty() && !file_.write(buffer_)) ok_ = false;
        buffer_.clear();
        return ok_;
    }

private:
    static constexpr std::size_t capacity = 1 << 16;
    machine::DosFile& file_;
    std::string buffer_;
    bool ok_ = true;
};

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
    DosTextWriter report(report_file);
    // The lesson capture file's bytes go to the report as they stand: it is
    // DOS text, as the report is.
    qtally::CanonicalDosText canonical;
    std::string bytes(1 << 18, '\0');
    auto next_piece = [&](std::string& text) {
        for (;;) {
            std::size_t got = std::fread(bytes.data(), 1, bytes.size(), capture_file.stream());
            if (got == 0) return false;
            std::size_t before = text.size();
            bool more = canonical.add(std::string_view(bytes.data(), got), text);
            if (text.size() != before) return true;
            if (!more) return false;
        }
    };
    qtally::capture_report_from_dos_text(
        script_path, script, next_piece, options.full_form,
        [&report](std::string_view piece) { report.write(piece); },
        [&report](std::string_view piece) { report.write_dos(piece); });
    report.flush();
    report_file.close();
    out.flush();
    return 0;
}

}  // namespace tarvo::tools
