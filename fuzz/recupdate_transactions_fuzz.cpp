// recupdate on any roll book and transaction files (the permanent records
// it reads have a target of their own).
#include <sstream>

#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/fuzz_lab.h"
#include "tools/recupdate/recupdate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvo;
    fuzz::FuzzInput input(data, size);
    fuzz::FuzzLab& lab = fuzz::FuzzLab::fresh();
    lab.make_record_tree();
    lab.write_parts(input, {"TARVO/TRANSACT/ROLL", "TARVO/TRANSACT/S1.REC", "TARVO/TRANSACT/S2.REC",
                            "TARVO/TRANSACT/S3.REC"});
    std::ostringstream out, err;
    (void)tools::run_recupdate({}, out, err);
    return 0;
}
