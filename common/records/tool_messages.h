#pragma once
// The batch tools' messages on the standard error stream: the failing step,
// then the message.

#include <ostream>
#include <string_view>

#include "common/machine/dos_error.h"

namespace tarvo::records {

// "<prefix>: <system error text>\n", the form of the C library's perror.
void print_system_error(std::ostream& err, std::string_view prefix, machine::DosError error);

}  // namespace tarvo::records
