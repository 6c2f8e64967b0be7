// The string file and the key table built from its composition lines, on any
// bytes.
#include "player/menus/string_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvo;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    player::StringFileResult result = player::load_strings_from_bytes(bytes);
    if (result.loaded) {
        std::size_t total = 0;
        for (int number = 0; number <= player::last_used_string + 1; ++number) {
            total += player::ui_string(number).size();
        }
        (void)total;
        player::load_key_table();
    }
    return 0;
}
