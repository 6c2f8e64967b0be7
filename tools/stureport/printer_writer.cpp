// The printer writer: form feeds between pages, a page heading on every page
// but the first of a class, CR before each line end, tabs as eight blanks.
#include <string>

#include "tools/stureport/report_writer.h"

namespace tarvo::tools::stureport {

namespace {

class PrinterWriter final : public ReportWriter {
public:
    PrinterWriter(const OutputDevice& device, WriterContext& context)
        : device_(device), context_(context), limit_(device.page_length - 4) {}

    WriteResult start(std::string_view report_title) override {
        title_ = report_title;
        if (!sink_) {
            sink_ = start_printer_command(context_.printer_command, context_.err);
            if (!sink_) return WriteResult::failed;
        }
        buffer_ += '\f';
        page_ = 1;
        line_count_ = 0;
        return flush();
    }

    WriteResult write(std::string_view text) override {
        for (char c : text) {
            if (line_count_ > limit_) {
                buffer_ += '\f';
                ++page_;
                page_heading();
                line_count_ = 0;
            }
            if (c == '\n') {
                buffer_ += "\r\n";
                ++line_count_;
            } else if (c == '\t') {
                buffer_ += "        ";
            } else {
                buffer_ += c;
            }
        }
        return flush();
    }

    bool finish() override { return !sink_ || sink_->close(); }

private:
    void page_heading() {
        // The line printer's bold strings are empty: its heading is plain.
        buffer_ += '\r';
        buffer_ += device_.bold_on;
        buffer_ += title_ + std::to_string(page_);
        buffer_ += device_.bold_off;
        buffer_ += "\r\n\n";
    }
    WriteResult flush() {
        bool written = sink_->write(buffer_);
        buffer_.clear();
        return written ? WriteResult::go_on : WriteResult::failed;
    }

    const OutputDevice& device_;
    WriterContext& context_;
    int limit_;
    std::unique_ptr<ByteSink> sink_;
    std::string buffer_;
    std::string title_;
    int page_ = 1;
    int line_count_ = 0;
};

}  // namespace

std::unique_ptr<ReportWriter> make_printer_writer(Device device, WriterContext& context) {
    return std::make_unique<PrinterWriter>(output_device(device), context);
}

}  // namespace tarvo::tools::stureport
