#pragma once
// The writers of stureport's devices: `start` begins a class report
// (write(none)), `write` appends report text.

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "tools/stureport/output_device.h"

namespace tarvo::tools::stureport {

enum class WriteResult {
    go_on,
    quit,    // Esc at a screen prompt: the run ends with exit code 0
    failed,  // the output cannot be written: the run ends with exit code 1
};

class ReportWriter {
public:
    virtual ~ReportWriter() = default;
    virtual WriteResult start(std::string_view report_title) = 0;
    virtual WriteResult write(std::string_view text) = 0;
    // After the last class; false when the output failed.
    virtual bool finish() { return true; }
};

struct WriterContext {
    std::ostream& out;
    std::ostream& err;
    std::function<int()> read_key;
    std::string printer_command;
    std::string file_name;
};

std::unique_ptr<ReportWriter> make_screen_writer(Device device, WriterContext& context);
std::unique_ptr<ReportWriter> make_printer_writer(Device device, WriterContext& context);
std::unique_ptr<ReportWriter> make_file_writer(WriterContext& context);

// Where the printer writer sends its bytes.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual bool write(std::string_view bytes) = 0;
    virtual bool close() = 0;
};
// Starts the printer command; none (after a message on `err`) when it cannot.
std::unique_ptr<ByteSink> start_printer_command(const std::string& command, std::ostream& err);

}  // namespace tarvo::tools::stureport
