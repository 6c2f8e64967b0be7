// Window records: creation and destruction, serial numbers, lookup by kind.
#include <algorithm>
#include <new>

#include "lesson/panic.h"
#include "lesson/pools.h"
#include "player/screen/heap_faults.h"
#include "player/screen/window_system.h"
#include "player/screen/windows.h"

namespace tarvo::player {

using namespace screen_internal;

namespace {

// Creates, finds and destroys window records, which the window system's list owns. A new record is
// built outside that list and added only when every allocation has succeeded, so a failure on the
// way frees it and leaves the list unchanged. Destruction runs the other way: the window leaves
// the screen, then its lines and pool go, and the record last. A countdown shared by the
// allocation checks can make them fail on purpose.
int& heap_successes_left() {
    static int left = -1;
    return left;
}

bool serial_in_use(int serial) {
    const auto& windows = window_system().windows;
    return std::any_of(windows.begin(), windows.end(),
                       [serial](const auto& window) { return window->serial == serial; });
}

// The counter's value, passing over serials that existing windows hold; the
// counter wraps from 255 to 1, so a serial is never 0 and, once windows have
// been destroyed, theirs are used again. 0 when all 255 are taken.
int take_serial() {
    WindowSystem& system = window_system();
    for (int tries = 0; tries < highest_serial; ++tries) {
        int serial = system.serial_counter;
        // The counter moves on even when the serial is taken, so a destroyed window's number comes
        // back only after the counter has gone round.
        system.serial_counter = serial == highest_serial ? 1 : serial + 1;
        if (!serial_in_use(serial)) return serial;
    }
    return 0;
}

bool valid_frame_type(Frame frame_type) {
    // Relies on the frame types being consecutive numbers, 1 to 4.
    return frame_type >= Frame::with_title && frame_type <= Frame::none_too;
}

bool framed(Frame frame_type) {
    return frame_type == Frame::with_title || frame_type == Frame::plain;
}

void set_geometry(WindowRecord& window, int top, int left, int height, int width) {
    window.top = top;
    window.left = left;
    window.height = height;
    window.width = width;
    // A framed window at top 5 with height 10 gets inner_top 6 and inner_height 8; the frame takes
    // a cell on each side.
    int frame = framed(window.frame_type) ? 1 : 0;
    window.inner_top = top + frame;
    window.inner_left = left + frame;
    window.inner_height = height - 2 * frame;
    window.inner_width = width - 2 * frame;
}

}  // namespace

namespace screen_internal {

WindowSystem& window_system() {
    static WindowSystem system;
    return system;
}

// A negative count means no limit. A count of 2 lets two allocations pass and refuses all later
// ones until it is set again.
bool heap_allocation_allowed() {
    int& left = heap_successes_left();
    if (left < 0) return true;
    if (left == 0) return false;
    --left;
    return true;
}

}  // namespace screen_internal

void fail_window_heap_allocations_after(int successes) {
    heap_successes_left() = successes;
}

WindowRecord* create_window(const WindowDescription& description) {
    const auto& [kind, frame_type, title, top, left, height, width, cursor_style, follow_cursor] =
        description;
    // A bad frame type or a kind already in use gives null without a panic screen, unlike running
    // out of memory.
    if (!valid_frame_type(frame_type) || find_window(kind)) return nullptr;
    std::unique_ptr<WindowRecord> window(
        heap_allocation_allowed() ? new (std::nothrow) WindowRecord{} : nullptr);
    int serial = window ? take_serial() : 0;
    if (!window || serial == 0) {
        panic(out_of_memory_message("WN1"));
        return nullptr;
    }
    // Must be set before set_geometry, which reads it to size the text area.
    window->frame_type = frame_type;
    window->follow_cursor = follow_cursor;
    set_geometry(*window, top, left, height, width);
    if (framed(frame_type)) window->border_state = border_active;
    if (frame_type == Frame::with_title) {
        window->scroll_bar = true;
        if (title) {
            if (!heap_allocation_allowed()) {
                panic(out_of_memory_message("WN2"));
                return nullptr;
            }
            window->title.emplace(title);
        }
    }
    window->cursor_style = cursor_style;
    window->serial = serial;
    window->attribute = colour(machine::Attribute::normal_text);
    window->kind = kind;
    window->lines = new_line_page();
    if (!window->lines) {
        panic(out_of_memory_message("WN3"));
        return nullptr;
    }
    // Taken before the move empties the unique_ptr. The address stays valid as the list grows,
    // because only the owning pointers move.
    WindowRecord* made = window.get();
    window_system().windows.push_back(std::move(window));
    return made;
}

void destroy_window(WindowRecord* window) {
    if (!window) return;
    // The stacking list holds plain pointers, so the window has to leave it while the record still
    // exists.
    hide_window(window);
    // The slots point into the pool, so they go before it is released. No other window has this
    // kind, so none loses its line cells.
    window->lines.reset();
    pool_release(line_pool(window->kind));
    auto& windows = window_system().windows;
    std::erase_if(windows, [window](const auto& owned) { return owned.get() == window; });
}

WindowRecord* find_window(WindowKind kind) {
    for (const auto& window : window_system().windows) {
        if (window->kind == kind) return window.get();
    }
    return nullptr;
}

bool window_exists(const WindowRecord* window) {
    // Compares addresses without reading through the pointer, so a pointer to a destroyed window
    // may be passed.
    if (!window) return false;
    const auto& windows = window_system().windows;
    return std::any_of(windows.begin(), windows.end(),
                       [window](const auto& owned) { return owned.get() == window; });
}

void set_attribute(WindowRecord* window, std::uint8_t attribute) {
    // Affects only text written later; stored cells keep the attribute they were written with.
    if (window) window->attribute = attribute;
}

}  // namespace tarvo::player
