// write_marked_text: fixed texts with the emphasis mark.
#include "player/screen/text_writer.h"
#include "player/screen/window_system.h"
#include "player/screen/windows.h"

namespace tarvo::player {

using namespace screen_internal;

namespace {

constexpr char emphasis_mark = 2;

}  // namespace

// Each mark toggles bold, as the directive writer's attribute code does:
// on selects the bold colour, off the normal colour (not the colour before).
bool write_marked_text(WindowRecord* window, std::string_view text) {
    if (!window) return false;
    bool bold = false;
    for (;;) {
        std::size_t mark = text.find(emphasis_mark);
        if (!write_text(window, text.substr(0, mark))) return false;
        if (mark == std::string_view::npos) return true;
        bold = !bold;
        set_attribute(
            window, colour(bold ? machine::Attribute::bold_text : machine::Attribute::normal_text));
        text.remove_prefix(mark + 1);
    }
}

}  // namespace tarvo::player
