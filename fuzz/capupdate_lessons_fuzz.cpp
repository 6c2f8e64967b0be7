// capupdate merging fixed capture files into any lesson script and lesson
// capture file: its reading of the script's task lines and of the old file.
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/fuzz_lab.h"
#include "tools/capupdate/capupdate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvo;
    fuzz::FuzzInput input(data, size);
    fuzz::FuzzLab& lab = fuzz::FuzzLab::fresh();
    lab.make_record_tree();
    lab.write_parts(input, {"TARVO/C1/L1.LSN", "TARVO/CAPTURE/C1/L1"});
    lab.write_file("TARVO/TRANSACT/A.CAP",
                   "AB\r\n1700000100:\\TARVO\\C1\\L1\r\nT1:-:banana\r\nT1:+:apple\r\nT2:-:x\r\n"
                   "T9:+:not in the script\r\n");
    lab.write_file("TARVO/TRANSACT/B.CAP", "CD\r\n1700000200:\\TARVO\\C1\\L1\r\nT1:-:apple\r\n");
    std::ostringstream out, err;
    (void)tools::run_capupdate({"1"}, out, err);
    return 0;
}
