// Until the panic window exists, messages go through the machine layer's
// failure report (the standard error stream).
#include "player/session/panic.h"

#include "common/machine/report.h"

namespace tarvo::player {

void prepare_panic_screen() {}

void panic(std::string_view message) { machine::report_failure(message); }

std::string out_of_memory_message(std::string_view code) {
    return std::string(code) + std::string(out_of_memory_suffix);
}

}  // namespace tarvo::player
