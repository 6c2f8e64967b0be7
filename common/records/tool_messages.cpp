/*
 * Looks up the error's text and writes it as one prefixed line.
 */
#include "common/records/tool_messages.h"

namespace tarvo::records {

void print_system_error(std::ostream& err, std::string_view prefix, machine::DosError error) {
    err << prefix << ": " << machine::dos_error_text(error) << '\n';
}

}  // namespace tarvo::records
