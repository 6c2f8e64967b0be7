// stureport on any classes file, roll book and permanent records, written to
// a report file (no printer is started, no key is waited for).
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/fuzz_lab.h"
#include "tools/stureport/stureport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvo;
    fuzz::FuzzInput input(data, size);
    std::uint8_t switches = input.take_byte();
    fuzz::FuzzLab& lab = fuzz::FuzzLab::fresh();
    lab.make_record_tree();
    lab.write_parts(input, {"TARVO/TRANSACT/CLASSES", "TARVO/TRANSACT/ROLL", "TARVO/RECORDS/AB",
                            "TARVO/RECORDS/CD"});
    std::vector<std::string> arguments = {"/FILE", "REPORT.TXT"};
    if (switches & 1) arguments.insert(arguments.end(), {"/CLASS", "FR1"});
    tools::StureportOptions options;
    options.printer_command = "tarvo-no-such-printer";
    options.read_key = [] { return -1; };
    std::istringstream in;
    std::ostringstream out, err;
    (void)tools::run_stureport(arguments, options, in, out, err);
    return 0;
}
