// stureport: one report per class of each student's best score in each lesson.
#include "tools/stureport/stureport.h"

#include "common/machine/clock.h"
#include "common/records/record_paths.h"
#include "tools/stureport/class_report.h"
#include "tools/stureport/output_device.h"
#include "tools/stureport/report_data.h"
#include "tools/stureport/report_writer.h"

namespace tarvo::tools {

namespace {

using namespace stureport;

// Returns the exit status along with printing the message, so a caller can end the run with a
// single return.
int report_aborting(std::ostream& err) {
    err << "Report aborting!\n";
    return 1;
}

// The writer column of the device table decides the kind, so two devices of one kind differ only
// in the strings and page length of their rows.
std::unique_ptr<ReportWriter> make_writer(Device device, WriterContext& context) {
    switch (output_device(device).writer) {
        case Writer::screen: return make_screen_writer(device, context);
        case Writer::printer: return make_printer_writer(device, context);
        case Writer::file: return make_file_writer(context);
    }
    // Reached only by a value outside the three enumerators; each named case has returned by then.
    return make_screen_writer(device, context);
}

}  // namespace

int run_stureport(const std::vector<std::string>& arguments, const StureportOptions& options,
                  std::istream& in, std::ostream& out, std::ostream& err) {
    ReportSwitches switches;
    std::string usage_error;
    if (!parse_switches(arguments, switches, usage_error)) {
        err << "stureport: " << usage_error << "\n"
            << "usage: stureport [/CON | /ANSI | /LINE | /HP | /3812 | /FILE name] [/CLASS name]\n";
        return report_aborting(err);
    }
    const OutputDevice& device = output_device(switches.device);
    // Progress lines are held back for this device alone, because its report goes to the same
    // stream.
    bool plain_screen = switches.device == Device::plain_screen;

    std::vector<ClassEntry> classes;
    if (!get_classes(classes, out, err)) return report_aborting(err);
    if (!get_students(classes, out, err)) return report_aborting(err);

    std::function<int()> read_key = options.read_key;
    // At the end of the input get() returns EOF, which is -1 here, the value that stands for no
    // key.
    if (!read_key) read_key = [&in] { return in.get(); };
    // Holds references to the streams, and the printer writer keeps a reference to it, so it is
    // declared before the writer and outlives it.
    WriterContext context{out, err, read_key, options.printer_command, switches.file_name};
    std::unique_ptr<ReportWriter> writer = make_writer(switches.device, context);

    // Opened once: every record is then one call relative to it. A missing
    // directory reads as students without records, as a missing record does.
    machine::DosDirectory records_directory =
        machine::DosDirectory::open(records::records_directory);
    for (ClassEntry& class_entry : classes) {
        // Without /CLASS each class is selected; otherwise the name must match exactly, case
        // included.
        bool selected = !switches.class_name || *switches.class_name == class_entry.name;
        if (!plain_screen) out << class_entry.name << '\n';
        if (!plain_screen) out << "\tReading student records ...\n";
        if (!selected) continue;
        get_lessons(class_entry, records_directory);
        if (!plain_screen) out << "\tPrinting reports ...\n";
        WriteResult printed =
            print_class_report(class_entry, device, machine::calendar_time(), *writer);
        // The writer is finished on an early end too, so that an open printer command is closed.
        // Its result is ignored because the exit status is already settled: 0 after a quit, 1
        // after a failure.
        if (printed != WriteResult::go_on) {
            writer->finish();
            return printed == WriteResult::quit ? 0 : report_aborting(err);
        }
        // Releases the students and their results before the next class's records are read.
        class_entry.students.clear();
    }
    // Some output failures show only when the writer closes, so a run whose classes all printed
    // can still end with 1.
    if (!writer->finish()) return report_aborting(err);
    out.flush();
    return 0;
}

}  // namespace tarvo::tools
