// lsncheck on any lesson script or taskbase, with the taskbase it glues and
// the text file it imports beside it, for either edition.
#include <sstream>
#include <string>

#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/fuzz_lab.h"
#include "tools/lsncheck/lsncheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvo;
    fuzz::FuzzInput input(data, size);
    std::uint8_t switches = input.take_byte();
    fuzz::FuzzLab& lab = fuzz::FuzzLab::fresh();
    lab.write_parts(input, {"LAB/L.LSN", "LAB/WORDS.TB", "LAB/NOTE.TXT"});
    tools::lsncheck::CheckOptions options;
    if (switches & 1) options.edition = player::Edition::russian;
    // The script, or the taskbase checked as its listing.
    std::string file = (switches & 2) ? "LAB\\WORDS.TB" : "LAB\\L.LSN";
    std::ostringstream out, err;
    (void)tools::lsncheck::run_lsncheck({file}, options, out, err);
    return 0;
}
