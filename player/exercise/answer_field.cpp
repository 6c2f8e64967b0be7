/*
 * Holds the editing rules of one answer, apart from any drawing: text and an index into it change
 * together, and the methods here keep the index between 0 and the text's length. Two helpers judge
 * and trim finished text.
 */
#include "player/exercise/answer_field.h"

#include <cstdint>

#include "lesson/character_classes.h"
#include "lesson/script_lines.h"

namespace tarvo::player {

namespace {

bool blank_at(const std::string& text, int i) {
    return is_blank_character(static_cast<unsigned char>(text[static_cast<std::size_t>(i)]));
}

}  // namespace

bool EditedAnswer::has_room() const {
    if (text_.size() >= answer_capacity) return false;
    if (left_to_right_) {
        // From column 10 with limit 77, a length of 67 still has room and 68 does not, so the
        // answer fills columns 10 to 77.
        auto end_col = static_cast<std::uint16_t>(anchor_col_ + length());
        return end_col <= static_cast<std::uint16_t>(limit_);
    }
    return anchor_col_ - length() != limit_ + 1;
}

EditedAnswer::TypeResult EditedAnswer::type(char c, bool insert_mode) {
    bool under_cursor = index_ < length();
    // Overwriting keeps the length, so it needs no room; at the end of the text overwrite mode
    // inserts and is checked too.
    if (!insert_mode && under_cursor) {
        text_[static_cast<std::size_t>(index_)] = c;
        ++index_;
        return TypeResult::accepted;
    }
    if (!has_room()) return TypeResult::too_long;
    text_.insert(text_.begin() + index_, c);
    ++index_;
    return TypeResult::accepted;
}

void EditedAnswer::backspace() {
    if (index_ == 0) return;
    text_.erase(static_cast<std::size_t>(index_ - 1), 1);
    --index_;
}

void EditedAnswer::delete_at_cursor() {
    if (index_ < length()) text_.erase(static_cast<std::size_t>(index_), 1);
}

void EditedAnswer::word_left() {
    if (index_ == 0) return;
    // In "one two", index 6 moves to 4, the start of that word, and index 4 moves to 0.
    int i = index_ - 1;
    while (i > 0 && blank_at(text_, i)) --i;
    while (i > 0 && !blank_at(text_, i - 1)) --i;
    index_ = i;
}

void EditedAnswer::word_right() {
    // In "one two", index 0 skips the word and the blank and stops at 4.
    int i = index_;
    while (i < length() && !blank_at(text_, i)) ++i;
    while (i < length() && blank_at(text_, i)) ++i;
    index_ = i;
}

void EditedAnswer::recall(std::string_view answer) {
    text_.assign(answer.substr(0, answer_capacity));
    index_ = 0;
}

bool EditedAnswer::compose(std::uint8_t scan_code, const CompositionTable& table) {
    // Composing replaces the letter before the index, so there must be one; the length stays the
    // same.
    if (index_ < 1) return false;
    char& before = text_[static_cast<std::size_t>(index_ - 1)];
    for (int i = 0; i < table.positions; ++i) {
        auto at = static_cast<std::size_t>(i);
        if (table.base_letters[at] == before && table.scan_codes[at] == scan_code) {
            before = table.composed_letters[at];
            return true;
        }
    }
    return false;
}

bool has_non_blank(std::string_view answer) {
    std::string_view scanned = answer.substr(0, answer_buffer_size);
    for (char c : scanned) {
        // A zero byte ends the text here, so whatever follows it does not count.
        if (c == '\0') break;
        if (!is_blank_character(static_cast<unsigned char>(c))) return true;
    }
    return false;
}

std::string trim_blanks(std::string_view text) {
    return std::string(trim(text));
}

}  // namespace tarvo::player
