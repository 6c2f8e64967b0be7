#pragma once
// The 24-character local date and time the reports print, in the form
// `Tue Jan 01 00:00:00 1970`.

#include <cstdint>
#include <string>

namespace tarvo::records {

std::string clock_text(std::int64_t seconds_since_1970);

}  // namespace tarvo::records
