// write_marked_text: fixed texts with the emphasis mark.
#include <utility>

#include "player/screen/text_writer.h"
#include "player/screen/window_system.h"
#include "player/screen/windows.h"

namespace tarvo::player {

using namespace screen_internal;

namespace {

constexpr char emphasis_mark = 2;

// Each mark toggles bold, as the directive writer's attribute code does:
// on selects the bold colour, off the normal colour (not the colour before).
int write_with_bold_marks(WindowRecord* window, std::string_view text) {
    if (!window) return 0;
    bool bold = false;
    for (;;) {
        std::size_t mark = text.find(emphasis_mark);
        if (!write_text(window, text.substr(0, mark))) return 0;
        if (mark == std::string_view::npos) return 1;
        bold = !bold;
        set_attribute(
            window, colour(bold ? machine::Attribute::bold_text : machine::Attribute::normal_text));
        text.remove_prefix(mark + 1);
    }
}

MarkedTextWriter& installed_writer() {
    static MarkedTextWriter writer;
    return writer;
}

}  // namespace

bool write_marked_text(WindowRecord* window, std::string_view text) {
    const MarkedTextWriter& writer = installed_writer();
    return writer ? writer(window, text) : write_with_bold_marks(window, text);
}

void set_marked_text_writer(MarkedTextWriter writer) {
    installed_writer() = std::move(writer);
}

}  // namespace tarvo::player
