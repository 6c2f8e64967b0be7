// record_errors: appends this run's report to the error log.
#include "common/machine/clock.h"
#include "common/machine/dos_files.h"
#include "common/records/dos_text.h"
#include "common/records/error_log.h"
#include "common/records/record_paths.h"
#include "tools/recupdate/transaction_entry.h"

namespace tarvo::tools::recupdate {

void record_errors(RecordsUpdate& run) {
    run.out << "Recording errors.\n";
    machine::DosError error = machine::DosError::none;
    machine::DosFile log =
        machine::DosFile::open(records::error_log_path, machine::OpenMode::append, &error);
    if (!log) {
        print_system_error(run.err, "record_errors - cannot open error.log", error);
        return;
    }
    std::string text(records::error_log_banner);
    text += records::format_generated_on(machine::calendar_time());
    for (const TransactionEntry& entry : run.entries) {
        if (entry.problems == 0) continue;
        text += records::format_error_file_heading(entry.file_name, entry.id);
        for (const ProblemLine& problem : problem_lines) {
            if (entry.problems & problem.bit) text += problem.line;
        }
    }
    if (!records::write_dos_text(log, text) || !log.close()) {
        print_system_error(run.err, "record_errors - cannot write error.log",
                           machine::DosError::access_denied);
    }
}

}  // namespace tarvo::tools::recupdate
