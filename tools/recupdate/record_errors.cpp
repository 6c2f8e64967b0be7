// record_errors: appends this run's report to the error log, as the journal
// holds it, and then removes the journal: the run is finished.
#include "common/machine/dos_files.h"
#include "common/records/dos_text.h"
#include "common/records/journal.h"
#include "common/records/record_paths.h"
#include "tools/recupdate/transaction_entry.h"

namespace tarvo::tools::recupdate {

void record_errors(RecordsUpdate& run) {
    run.out << "Recording errors.\n";
    // A report that cannot be written stays in the journal for the next run.
    if (!append_report(run)) return;
    records::remove_tool_journal(run.transact, recupdate_journal, "record_errors", run.err);
}

}  // namespace tarvo::tools::recupdate
