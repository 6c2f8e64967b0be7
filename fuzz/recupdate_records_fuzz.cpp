// recupdate merging lessons into any permanent records: the two students'
// records are the input, their transaction files fixed.
#include <sstream>

#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/fuzz_lab.h"
#include "tools/recupdate/recupdate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvo;
    fuzz::FuzzInput input(data, size);
    fuzz::FuzzLab& lab = fuzz::FuzzLab::fresh();
    lab.make_record_tree();
    // Both elements exist whatever the input holds; without a separator all bytes go to S1 and S2
    // gets an empty record file.
    auto parts = input.parts(2);
    // The ids S1 and S2 tie the files together: they stand in the roll book, on the first line of
    // each transaction file and as the names of the record files. Changing one means changing all
    // three.
    lab.write_file("TARVO/TRANSACT/ROLL", "S1:Ann Berg:CLASS1:C1\r\nS2:Carl Dahl:CLASS1:C1\r\n");
    lab.write_file("TARVO/TRANSACT/A1.REC",
                   "S1\r\n1700000000\r\n1700000100:\\TARVO\\C1\\L1:80/10\r\n"
                   "1700000200:\\TARVO\\C1\\L2:5/7\r\n1700000900\r\n");
    lab.write_file("TARVO/TRANSACT/A2.REC",
                   "S2\r\n1700001000\r\n1700001100:\\TARVO\\C1\\L1:90/10\r\n1700001900\r\n");
    lab.write_file("TARVO/RECORDS/S1", parts[0]);
    lab.write_file("TARVO/RECORDS/S2", parts[1]);
    std::ostringstream out, err;
    (void)tools::run_recupdate({}, out, err);
    return 0;
}
