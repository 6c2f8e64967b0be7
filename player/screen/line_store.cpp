// The line store of a window: a chain of line pages of 25 slots each.
#include <new>

#include "lesson/edition.h"
#include "lesson/panic.h"
#include "player/screen/window_system.h"

namespace tarvo::player::screen_internal {

namespace {

// The chain is only ever built by make_line_slot, so this cannot fire; it
// guards the back references the way the line map's own check did.
void check_link(const LinePage& page, ChainUse use) {
    if (page.next && page.next->previous != &page) {
        panic(use == ChainUse::writing ? "WN5: Map sizing" : "WN6: Map sizing");
    }
}

// The cells a slot can hold before its end mark.
int capacity_of(const LineSlot& slot) {
    return is_russian_edition() ? slot.size : max_stored_cells;
}

// The page that holds `line`, or none when it was never made.
LinePage* find_page(WindowRecord& window, int line, ChainUse use) {
    LinePage* page = window.lines.get();
    for (int steps = line / lines_per_page; page && steps > 0; --steps) {
        check_link(*page, use);
        page = page->next.get();
    }
    return page;
}

}  // namespace

LineSlot* find_line_slot(WindowRecord& window, int line, ChainUse use) {
    if (line < 0) return nullptr;
    LinePage* page = find_page(window, line, use);
    return page ? &page->slots[line % lines_per_page] : nullptr;
}

LineSlot* make_line_slot(WindowRecord& window, int line) {
    if (line < 0) return nullptr;
    if (!window.lines) {
        window.lines = new_line_page();
        if (!window.lines) return nullptr;
    }
    LinePage* page = window.lines.get();
    for (int steps = line / lines_per_page; steps > 0; --steps) {
        check_link(*page, ChainUse::writing);
        if (!page->next) {
            page->next = new_line_page();
            if (!page->next) return nullptr;
            page->next->previous = page;
        }
        page = page->next.get();
    }
    return &page->slots[line % lines_per_page];
}

int line_length(const LineSlot& slot) {
    if (!slot.cells) return 0;
    int limit = capacity_of(slot);
    int length = 0;
    while (length < limit && slot.cells[length] != 0) ++length;
    return length;
}

void cut_line(LineSlot& slot, int col) {
    if (!slot.cells || col < 0 || line_length(slot) < col) return;
    slot.cells[col] = 0;
    if (!is_russian_edition()) slot.size = static_cast<std::uint16_t>(col);
}

void empty_line(LineSlot& slot) {
    cut_line(slot, 0);
}

void empty_lines(WindowRecord& window, int first, int end) {
    if (first < 0) first = 0;
    LinePage* page = find_page(window, first, ChainUse::writing);
    for (int line = first; page && line < end; ++line) {
        empty_line(page->slots[line % lines_per_page]);
        if (line % lines_per_page == lines_per_page - 1) page = page->next.get();
    }
}

std::unique_ptr<LinePage> new_line_page() {
    return std::unique_ptr<LinePage>(heap_allocation_allowed() ? new (std::nothrow) LinePage{}
                                                               : nullptr);
}

void forget_all_lines(WindowRecord& window) {
    for (LinePage* page = window.lines.get(); page; page = page->next.get()) {
        page->slots.fill(LineSlot{});
    }
}

}  // namespace tarvo::player::screen_internal
