// apply_escape: the subset of ANSI escape sequences the text writer knows.
#include <algorithm>

#include "lesson/edition.h"
#include "player/screen/text_writer.h"
#include "player/screen/window_system.h"
#include "player/screen/windows.h"

namespace tarvo::player {

using namespace screen_internal;

namespace {

// The numbers of one sequence: only the first two and the last are ever used.
struct EscapeNumbers {
    // Counts completed numbers, beyond the two kept by position as well: 1;4;7 ends with count 3,
    // first 1, second 4 and last 7.
    int count = 0;
    int first = 0;
    int second = 0;
    int last = 0;
    bool in_number = false;
    int value = 0;

    // The cap applies after each digit, so however long the run, the stored value never passes
    // max_text_position.
    void add_digit(char digit) {
        in_number = true;
        value = std::min(value * 10 + (digit - '0'), max_text_position);
    }
    void end_number() {
        // A semicolon with no digits before it adds nothing: ;5 gives count 1 with first 5, not an
        // empty first number and a second of 5.
        if (!in_number) return;
        if (count == 0) first = value;
        if (count == 1) second = value;
        last = value;
        ++count;
        in_number = false;
        value = 0;
    }
};

// The attribute `m` selects for one number.
std::uint8_t attribute_for(int number, const WindowRecord& window) {
    struct Choice {
        int number;
        machine::Attribute attribute;
    };
    static constexpr Choice choices[] = {
        {1, machine::Attribute::bold_text},
        {4, machine::Attribute::underline_text},
        {5, machine::Attribute::eighth},  // the blinking colour
        {7, machine::Attribute::reverse_text},
    };
    for (const Choice& choice : choices) {
        if (choice.number == number) return colour(choice.attribute);
    }
    // A number not in the table, 0 included, selects the window's own plain colour.
    return colour(window.plain_text);
}

void clear_screen_of_window(WindowRecord& window) {
    if (!is_russian_edition()) {
        clear_window(&window);
        return;
    }
    window.cursor_row = 0;
    window.cursor_col = 0;
    window.first_shown = 0;
    erase(&window, EraseMode::to_end_of_window);
}

// Carries out an accepted sequence ending in `letter`; 0 for a letter that
// is not one of ours.
int perform(WindowRecord& window, char letter, const EscapeNumbers& numbers) {
    // Only a missing number becomes 1; a written 0 stays 0, so the cursor letters then move
    // nothing.
    int n = numbers.count > 0 ? numbers.first : 1;
    switch (letter) {
        case 'A': window.cursor_row = std::max(window.cursor_row - n, 0); return 1;
        case 'B': window.cursor_row = std::min(window.cursor_row + n, max_text_position); return 1;
        case 'C': window.cursor_col = std::min(window.cursor_col + n, max_text_position); return 1;
        case 'D': window.cursor_col = std::max(window.cursor_col - n, 0); return 1;
        case 'H':
        case 'f':
            // With fewer than two numbers the cursor stays where it is, yet the sequence still
            // counts as carried out.
            if (numbers.count >= 2) {
                window.cursor_row = numbers.first;
                window.cursor_col = std::max(numbers.second - 1, 0);
            }
            return 1;
        case 'J':
            // J without a number has n at 1 and so clears nothing; it takes an explicit 2.
            if (n == 2) clear_screen_of_window(window);
            return 1;
        case 'K':
            // find_line_slot makes no page, so a line that was never stored needs no memory here.
            // cut_line leaves a line alone when it ends before the cursor column.
            if (LineSlot* slot = find_line_slot(window, window.cursor_row, ChainUse::writing)) {
                cut_line(*slot, window.cursor_col);
            }
            return 1;
        case 's':
        // Accepted without effect, so the caller gets true and not the answer for an unknown
        // letter.
        case 'u': return 1;
        case 'm':
            // The last number alone decides, so 1;7 selects reverse and not bold; without any
            // number the attribute stays.
            if (numbers.count > 0) window.attribute = attribute_for(numbers.last, window);
            return 1;
        default: return 0;
    }
}

bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

// On entry `position` is at the escape character. It moves past whatever is read, also when the
// answer is false, so a rejected sequence is not handed back to the caller. The numbers live only
// in this call: a sequence cut off by the end of `text` cannot go on in the next one.
bool apply_escape(WindowRecord* window, std::string_view text, std::size_t& position) {
    ++position;  // the escape
    if (position >= text.size()) return false;
    if (text[position++] != '[') return false;
    EscapeNumbers numbers;
    while (position < text.size()) {
        char c = text[position++];
        if (c >= '0' && c <= '9') {
            numbers.add_digit(c);
        } else if (c == ';') {
            numbers.end_number();
        } else if (c == '"') {
            // A quoted string ends the number before it and is skipped whole, so letters inside it
            // cannot end the sequence. Without a closing quote the rest of the text is used up.
            numbers.end_number();
            std::size_t closing = text.find('"', position);
            if (closing == std::string_view::npos) {
                position = text.size();
                return false;
            }
            position = closing + 1;
        } else if (is_letter(c)) {
            numbers.end_number();
            // Without a window the sequence is still read to its letter, but the answer is false.
            return window ? perform(*window, c, numbers) : 0;
        } else {
            return false;
        }
    }
    return false;
}

}  // namespace tarvo::player
