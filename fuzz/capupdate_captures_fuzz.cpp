// capupdate on any capture files, in single-pass mode or in batches of one
// or two files, into a fixed lesson and its lesson capture file.
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/fuzz_lab.h"
#include "tools/capupdate/capupdate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvo;
    fuzz::FuzzInput input(data, size);
    std::uint8_t switches = input.take_byte();
    fuzz::FuzzLab& lab = fuzz::FuzzLab::fresh();
    lab.make_record_tree();
    lab.write_file(
        "TARVO/C1/L1.LSN",
        "C Lesson one\r\nLOG\r\n#T1\r\n?Say yes\r\n+yes\r\n#T2 <NOSC>\r\n?Say no\r\n+no\r\n");
    lab.write_file("TARVO/CAPTURE/C1/L1", "#T1\r\n+:AB:yes\r\n-:CD:yo\r\n");
    lab.write_parts(input,
                    {"TARVO/TRANSACT/A.CAP", "TARVO/TRANSACT/B.CAP", "TARVO/TRANSACT/C.CAP"});
    std::vector<std::string> arguments;
    if (switches % 3 == 1) arguments = {"1"};
    if (switches % 3 == 2) arguments = {"2"};
    std::ostringstream out, err;
    (void)tools::run_capupdate(arguments, out, err);
    return 0;
}
