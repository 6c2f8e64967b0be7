#pragma once
// The text of one class report.

#include <cstdint>
#include <string>

#include "tools/stureport/output_device.h"
#include "tools/stureport/report_data.h"
#include "tools/stureport/report_writer.h"

namespace tarvo::tools::stureport {

// "TARVO Student Report, <class> - ": it heads every page.
std::string report_title(const ClassEntry& class_entry);
// Starts a report on `writer` and writes the class's heading and students.
WriteResult print_class_report(const ClassEntry& class_entry, const OutputDevice& device,
                               std::int64_t now, ReportWriter& writer);

}  // namespace tarvo::tools::stureport
