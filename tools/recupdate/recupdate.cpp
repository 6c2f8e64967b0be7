// recupdate: merges the players' transaction files into the permanent
// student records and reports the files that had problems.
#include "tools/recupdate/recupdate.h"

#include "common/records/leftover_files.h"
#include "common/records/record_paths.h"
#include "tools/recupdate/transaction_entry.h"

namespace tarvo::tools {

// The 0 stands for the default run size, which the longer overload fills in.
int run_recupdate(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    return run_recupdate(arguments, 0, out, err);
}

int run_recupdate(const std::vector<std::string>&, std::size_t run_bytes, std::ostream& out,
                  std::ostream& err) {
    using namespace recupdate;
    RecordsUpdate run{.out = out,
                      .err = err,
                      .run_bytes = run_bytes == 0 ? default_run_bytes : run_bytes,
                      .transact = machine::DosDirectory::open(records::transaction_directory),
                      .records = machine::DosDirectory::open(records::records_directory),
                      .errors = machine::DosDirectory::open(records::errors_directory)};
    // Comes before the directory is listed: the inputs named in a stopped run's journal are
    // already merged, and must be deleted or moved before get_filename and build_records look for
    // files.
    if (!finish_stopped_run(run)) return 1;
    records::remove_abandoned_temporaries(run.transact);
    if (!get_uids(run)) return 1;
    // A directory without transaction files ends the run here too, with status 1.
    if (!get_filename(run)) return 1;
    if (!build_records(run)) return 1;
    if (!sort_transactions(run)) return 1;
    if (!update_database(run)) return 1;
    if (!delete_files(run)) return 1;
    // Returns nothing to test: a report that could not be written leaves the status at 0 and waits
    // in the journal for finish_stopped_run.
    record_errors(run);
    out << "Records update completed!\n";
    out.flush();
    return 0;
}

}  // namespace tarvo::tools
