#pragma once
// The answer field's editing rules, apart from the screen: the buffer, the
// cursor index, the anchor and the limit test, insert and overwrite, word
// moves and accent composition. The answer editor draws what this holds.

#include <cstdint>
#include <string>
#include <string_view>

#include "lesson/match_answer.h"
#include "player/base/ui_strings.h"

namespace tarvo::player {

// The caller's answer buffer is 128 bytes: at most 127 characters (the
// longest answer the judge takes) and the NUL.
inline constexpr std::size_t answer_capacity = max_answer_length;
inline constexpr std::size_t answer_buffer_size = answer_capacity + 1;

class EditedAnswer {
public:
    // `anchor_col` is where the answer starts (left to right) or ends (right
    // to left); `limit` the field limit column that run_task set.
    EditedAnswer(int anchor_col, bool left_to_right, int limit)
        : anchor_col_(anchor_col), left_to_right_(left_to_right), limit_(limit) {}

    const std::string& text() const { return text_; }
    int length() const { return static_cast<int>(text_.size()); }
    int index() const { return index_; }
    int anchor_col() const { return anchor_col_; }
    bool left_to_right() const { return left_to_right_; }

    // The screen column of the field's left end and of the cursor.
    int left_col() const { return left_to_right_ ? anchor_col_ : anchor_col_ - length() + 1; }
    int cursor_col() const {
        return left_to_right_ ? anchor_col_ + index_ : anchor_col_ + index_ + 1 - length();
    }

    // Whether one more character fits: left to right while anchor + length
    // <= limit (compared unsigned, as 16-bit columns); right to left unless
    // anchor - length = limit + 1. The buffer's own size is a limit too.
    bool has_room() const;

    enum class TypeResult { accepted, too_long };
    // Types `c` at the cursor: inserted, or in overwrite mode replacing the
    // character under the cursor (also at the limit).
    TypeResult type(char c, bool insert_mode);

    void backspace();
    void delete_at_cursor();
    void home() { index_ = 0; }
    void end() { index_ = length(); }
    void left() {
        if (index_ >= 1) --index_;
    }
    void right() {
        if (index_ < length()) ++index_;
    }
    void word_left();
    void word_right();
    void clear() {
        text_.clear();
        index_ = 0;
    }
    // The Up key: the last answer in the buffer, cursor at its start.
    void recall(std::string_view answer);
    // An accent key (`scan_code` of a key with character 0): the first entry
    // of the table whose base letter is the character before the cursor and
    // whose key is this one replaces that character. True when one applied.
    bool compose(std::uint8_t scan_code, const CompositionTable& table);

private:
    std::string text_;
    int index_ = 0;
    int anchor_col_;
    bool left_to_right_;
    int limit_;
};

// The first 128 characters hold something other than blanks.
bool has_non_blank(std::string_view answer);
// Without leading and trailing blanks.
std::string trim_blanks(std::string_view text);

}  // namespace tarvo::player
