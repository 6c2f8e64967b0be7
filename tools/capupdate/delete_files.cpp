// delete_files: the message of a lesson capture file that could not be put in place.
#include "common/machine/dos_files.h"
#include "common/records/record_paths.h"
#include "tools/capupdate/capupdate_run.h"

namespace tarvo::tools::capupdate {

void print_replace_failure(std::ostream& err, const std::string& temporary,
                           const std::string& target, machine::ReplaceStep step,
                           machine::DosError error) {
    switch (step) {
        case machine::ReplaceStep::flush_file:
            print_system_error(err, "delete_files: cannot flush file " + temporary, error);
            break;
        case machine::ReplaceStep::flush_directory:
            // The rename was done; its directory entry may not be on the disk.
            print_system_error(err, "delete_files: cannot flush the directory of " + target, error);
            break;
        case machine::ReplaceStep::none:
        case machine::ReplaceStep::rename:
            print_system_error(err, "delete_files: cannot rename files " + temporary + " " + target,
                               error);
            break;
    }
}

}  // namespace tarvo::tools::capupdate
