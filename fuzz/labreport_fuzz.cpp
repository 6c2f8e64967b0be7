// labreport on any roll book, classes file, permanent records, log of
// completed lessons, lesson capture file and lesson scripts (the one now and
// an old one for --was), with its text report, its CSV tables and its HTML
// page written.
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/fuzz_lab.h"
#include "tools/labreport/labreport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvo;
    fuzz::FuzzInput input(data, size);
    std::uint8_t switches = input.take_byte();
    fuzz::FuzzLab& lab = fuzz::FuzzLab::fresh();
    lab.make_record_tree();
    lab.write_parts(
        input, {"TARVO/TRANSACT/ROLL", "TARVO/TRANSACT/CLASSES", "TARVO/RECORDS/AB",
                "TARVO/RECORDS/CD", "TARVO/C1/L1.LSN", "TARVO/CAPTURE/C1/L1", "TARVO/C1/OLD.LSN"});
    std::vector<std::string> arguments;
    if (switches & 1) arguments.insert(arguments.end(), {"--lesson", "\\TARVO\\C1\\L1"});
    if ((switches & 3) == 3) arguments.insert(arguments.end(), {"--was", "\\TARVO\\C1\\OLD.LSN"});
    if (switches & 4) arguments.push_back("--russian");
    if (switches & 8) arguments.insert(arguments.end(), {"--top", "1"});
    // The outputs go below the lab, where the next input's clean-up finds them.
    if (switches & 16) arguments.insert(arguments.end(), {"--csv", (lab.root() / "OUT").string()});
    if (switches & 32)
        arguments.insert(arguments.end(), {"--html", (lab.root() / "REPORT.HTM").string()});
    std::ostringstream out, err;
    (void)tools::run_labreport(arguments, out, err);
    return 0;
}
