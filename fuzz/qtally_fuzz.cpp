// qtally on any lesson script and lesson capture file, in its full and brief
// forms.
#include <sstream>

#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/fuzz_lab.h"
#include "tools/qtally/qtally.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvo;
    fuzz::FuzzInput input(data, size);
    std::uint8_t switches = input.take_byte();
    fuzz::FuzzLab& lab = fuzz::FuzzLab::fresh();
    lab.make_record_tree();
    lab.write_parts(input, {"TARVO/C1/L1.LSN", "TARVO/CAPTURE/C1/L1"});
    std::istringstream in("\\TARVO\\C1\\L1.LSN\nTALLY.TXT\n");
    std::ostringstream out;
    tools::QtallyOptions options;
    options.full_form = (switches & 1) == 0;
    (void)tools::run_qtally({}, in, out, options);
    return 0;
}
