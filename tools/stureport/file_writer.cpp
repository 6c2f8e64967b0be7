// The file writer: the report text unchanged in a DOS text file, with the
// marks that start the file and each later class report.
#include "common/machine/dos_files.h"
#include "common/records/dos_text.h"
#include "tools/stureport/report_writer.h"

namespace tarvo::tools::stureport {

namespace {

constexpr char vertical_tab = 11;
constexpr char form_feed = 12;
constexpr char shift_in = 15;

// One file holds all class reports of a run. The first `start` opens it, so it must succeed before
// any `write`; `finish` closes it.
class FileWriter final : public ReportWriter {
public:
    explicit FileWriter(WriterContext& context)
        : context_(context), device_(output_device(Device::file)) {}

    WriteResult start(std::string_view report_title) override {
        // An open file means an earlier report is already in it, so only the separator is written.
        // The title goes into the opening mark alone.
        if (file_) return write_text(std::string{form_feed, shift_in, '\n'});
        machine::DosError error = machine::DosError::none;
        file_ = machine::DosFile::open(context_.file_name, machine::OpenMode::write, &error);
        if (!file_) {
            context_.err << "Cannot open file " << context_.file_name << " - "
                         << machine::dos_error_text(error) << '\n';
            return WriteResult::failed;
        }
        // With the file device's bold strings, both a single space, the title `T - ` gives a line
        // end, a vertical tab, `:H: T - $$$ `, a line end, a vertical tab and `:H` with its line
        // end.
        std::string mark = "\n";
        mark += vertical_tab;
        mark += ":H:";
        mark += device_.bold_on;
        mark += report_title;
        mark += "$$$";
        mark += device_.bold_off;
        mark += '\n';
        mark += vertical_tab;
        mark += ":H\n";
        return write_text(mark);
    }

    WriteResult write(std::string_view text) override { return write_text(text); }

    bool finish() override {
        // Without an open file there is nothing to close, and that counts as success.
        if (!file_) return true;
        // Closing can still fail after every write succeeded, so the file is known to be complete
        // only here.
        if (file_.close()) return true;
        context_.err << "Cannot write file " << context_.file_name << '\n';
        return false;
    }

private:
    // Marks and report text both pass through here, so a failed write gets the same message and
    // result wherever it happens.
    WriteResult write_text(std::string_view text) {
        if (records::write_dos_text(file_, text)) return WriteResult::go_on;
        context_.err << "Cannot write file " << context_.file_name << '\n';
        return WriteResult::failed;
    }

    // Held by reference: the context must outlive the writer.
    WriterContext& context_;
    const OutputDevice& device_;
    machine::DosFile file_;
};

}  // namespace

std::unique_ptr<ReportWriter> make_file_writer(WriterContext& context) {
    return std::make_unique<FileWriter>(context);
}

}  // namespace tarvo::tools::stureport
