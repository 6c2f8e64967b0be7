// write_text: the line store's writer, one segment per window line.
#include "player/screen/text_writer.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "lesson/edition.h"
#include "lesson/panic.h"
#include "lesson/pools.h"
#include "player/screen/window_system.h"
#include "player/screen/windows.h"
#include "player/screen/work_line.h"

namespace tarvo::player {

using namespace screen_internal;

namespace {

// Writes text into a window's stored lines, going round once for each line or escape sequence.
// Each round finds the slot of the cursor's line, loads its cells into a work line or allocates
// new ones, lets the characters edit the work line, then stores it back and paints it if the
// window is shown. The window's cursor is moved only after the store, because painting takes the
// line from the cursor row. The two editions differ in how they size and limit a line.
constexpr char backspace = 8;
constexpr char tab = 9;
constexpr char line_feed = 10;
constexpr char carriage_return = 13;
constexpr char escape = 27;
constexpr int tab_width = 8;
// The general edition refuses a write whose last line reaches this column.
constexpr int longest_final_column = 255;

enum class SegmentEnd { line_feed, escape, end_of_text };

int advance(int position) {
    return std::min(position + 1, max_text_position);
}

void go_to_next_line(WindowRecord& window) {
    window.cursor_row = advance(window.cursor_row);
    window.cursor_col = 0;
}

std::string characters_of(const Cell* cells, int length) {
    std::string text;
    for (int i = 0; i < length; ++i) text += static_cast<char>(machine::cell_character(cells[i]));
    return text;
}

// Cells for a line that receives text for the first time.
bool allocate_line(WindowRecord& window, LineSlot& slot, std::string_view rest_of_text) {
    if (is_russian_edition()) {
        // The extra cell is for the end mark and is not counted in the capacity kept in size.
        void* cells =
            pool_alloc(line_pool(window.kind), sizeof(Cell) * (russian_minimum_capacity + 1));
        if (!cells) {
            // The panic text quotes only the line that found no room; without a line feed, find
            // gives npos and substr keeps all the rest.
            std::string_view line = rest_of_text.substr(0, rest_of_text.find(line_feed));
            panic("WN7B: " + std::string(line));
            return false;
        }
        slot.cells = static_cast<Cell*>(cells);
        slot.size = russian_minimum_capacity;
        return true;
    }
    void* cells = pool_alloc(line_pool(window.kind), sizeof(Cell) * general_line_cells);
    if (!cells) {
        clear_window(&window);
        panic(out_of_memory_message("WN7B The author wrote too large script."));
        return false;
    }
    slot.cells = static_cast<Cell*>(cells);
    // Here size counts stored cells, so a new line starts at 0; store_work_line sets it.
    slot.size = 0;
    return true;
}

// Copies the work line into the line's cells, cut to 80 cells in the general
// edition; the Russian edition stores it in full, enlarging the cells.
bool store_work_line(WindowRecord& window, LineSlot& slot, const WorkLine& work) {
    int length = work.length();
    if (is_russian_edition()) {
        // Size is the capacity here, so a line of 130 cells in a slot of 100 takes a new block of
        // 131. Nothing is copied from the old block, because the work line already holds the whole
        // line.
        if (length > slot.size) {
            void* cells = pool_alloc(line_pool(window.kind),
                                     sizeof(Cell) * (static_cast<std::size_t>(length) + 1));
            if (!cells) {
                panic("WN7B: " + characters_of(work.cells(), length));
                return false;
            }
            slot.cells = static_cast<Cell*>(cells);
            slot.size = static_cast<std::uint16_t>(length);
        }
    } else {
        // A line of 95 cells is cut to 80, and its end mark goes to index 80, the last of the 81
        // allocated cells.
        length = std::min(length, max_stored_cells);
        slot.size = static_cast<std::uint16_t>(length);
    }
    std::copy(work.cells(), work.cells() + length, slot.cells);
    slot.cells[length] = 0;
    // The cursor row must still be the line just stored, so callers advance the cursor only after
    // this.
    if (window.shown) show_line_at_cursor(&window);
    return true;
}

// Writes the characters of one segment into the work line, from
// `write_position` on, up to a line feed (consumed), an escape (left at
// `position`) or the end of the text.
SegmentEnd write_segment(const WindowRecord& window, std::string_view text, std::size_t& position,
                         WorkLine& work, int& write_position) {
    Cell blank = blank_cell();
    auto put = [&](std::uint8_t character) {
        work.put(write_position, machine::make_cell(character, window.attribute), blank);
        write_position = advance(write_position);
    };
    while (position < text.size()) {
        char c = text[position];
        switch (c) {
            // Moves back without erasing; the next character overwrites the cell.
            case backspace: write_position = std::max(write_position - 1, 0); break;
            case tab:
                // A tab writes blanks up to the next multiple of 8: from column 10 it puts 6 and
                // ends at 16, and from column 8 it puts 8. The count is fixed before put moves the
                // write position.
                for (int n = tab_width - write_position % tab_width; n > 0; --n) put(' ');
                break;
            case line_feed: ++position; return SegmentEnd::line_feed;
            case carriage_return: write_position = 0; break;
            case escape: return SegmentEnd::escape;
            case '\\':
                // Skips the backslash and stores the escape as a character; the increment after
                // the switch then passes the escape itself.
                if (position + 1 < text.size() && text[position + 1] == escape) {
                    ++position;
                    put(escape);
                } else {
                    put('\\');
                }
                break;
            default: put(static_cast<std::uint8_t>(c)); break;
        }
        ++position;
    }
    return SegmentEnd::end_of_text;
}

}  // namespace

bool write_text(WindowRecord* window, std::string_view text) {
    if (!window) return false;
    text = text.substr(0, text.find('\0'));
    WorkLine work(is_russian_edition() ? russian_work_line_cells : general_work_line_cells);
    std::size_t position = 0;
    for (;;) {
        int row = window->cursor_row;
        // The cursor's line counts even if it stays empty: row 5 makes the count at least 6.
        window->line_count = std::max(window->line_count, row + 1);
        LineSlot* slot = make_line_slot(*window, row);
        if (!slot) {
            panic(out_of_memory_message("WN4"));
            return false;
        }
        if (slot->cells) {
            // Existing cells are loaded so that new text overwrites only the columns it reaches.
            work.load(slot->cells, line_length(*slot));
        } else if (position == text.size()) {
            return true;  // nothing for this line: it takes no memory
        } else if (text[position] == line_feed) {
            // An empty line gets no cells. In "A\n\nB" written from row 0, row 1 stays without
            // any. The end-of-text test comes first, so this index is valid.
            go_to_next_line(*window);
            ++position;
            continue;
        } else if (!allocate_line(*window, *slot, text.substr(position))) {
            return false;
        } else {
            // The work line may still hold the line of the previous round.
            work.clear();
        }
        // With the cursor at column 10 on a line of 4 cells, the gap is filled with blanks; a 0
        // cell left there would end the line early.
        work.pad_to(window->cursor_col, blank_cell());
        int write_position = window->cursor_col;
        switch (write_segment(*window, text, position, work, write_position)) {
            case SegmentEnd::line_feed:
                if (!store_work_line(*window, *slot, work)) return false;
                go_to_next_line(*window);
                break;
            case SegmentEnd::escape:
                if (!store_work_line(*window, *slot, work)) return false;
                // The line is stored and the column set before the sequence is applied, so it acts
                // on the current state. The next round fetches the slot afresh, as the cursor may
                // have moved. A rejected sequence does not stop the writing.
                window->cursor_col = write_position;
                apply_escape(window, text, position);
                break;
            case SegmentEnd::end_of_text:
                // Tested before the store, so the refused segment is not stored, while lines
                // finished earlier in the same call stay.
                if (!is_russian_edition() && write_position >= longest_final_column) {
                    char message[64];
                    // The number is the row within its page, so row 30 is reported as 5.
                    std::snprintf(message, sizeof message, "WN7C: The line     %d  is too long.",
                                  window->cursor_row % lines_per_page);
                    panic(message);
                    return false;
                }
                if (!store_work_line(*window, *slot, work)) return false;
                window->cursor_col = write_position;
                return true;
        }
    }
}

void show_line_at_cursor(WindowRecord* window) {
    if (!window) return;
    int row = window->cursor_row;
    int shown_rows = window->inner_height;
    if (row >= window->first_shown && row < window->first_shown + shown_rows) {
        paint_text_row(*window, row - window->first_shown);
        if (window->scroll_bar) paint_scroll_bar(*window);
        return;
    }
    if (!window->follow_cursor) return;
    if (row == window->first_shown + shown_rows) {
        scroll_forward_one(window);
    } else {
        window->first_shown = std::max(std::min(row, window->line_count - shown_rows), 0);
        redraw_window(window);
    }
}

}  // namespace tarvo::player
