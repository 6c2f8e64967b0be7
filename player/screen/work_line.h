#pragma once
// The work line in which the text writer edits one line before storing it.
// It never holds more than its capacity: cells written beyond it are dropped.

#include <algorithm>
#include <array>

#include "player/screen/window_record.h"

namespace tarvo::player::screen_internal {

inline constexpr int general_work_line_cells = 355;
inline constexpr int russian_work_line_cells = 511;

class WorkLine {
public:
    explicit WorkLine(int capacity) : capacity_(std::min(capacity, max_capacity)) {}

    void clear() { length_ = 0; }
    void load(const Cell* cells, int length) {
        length_ = std::min(length, capacity_);
        std::copy(cells, cells + length_, cells_.begin());
    }
    // Blanks from the end of the line up to column `col`.
    void pad_to(int col, Cell blank) {
        int end = std::min(col, capacity_);
        while (length_ < end) cells_[length_++] = blank;
    }
    void put(int col, Cell cell, Cell blank) {
        if (col < 0 || col >= capacity_) return;
        pad_to(col, blank);
        cells_[col] = cell;
        length_ = std::max(length_, col + 1);
    }

    int length() const { return length_; }
    const Cell* cells() const { return cells_.data(); }

private:
    static constexpr int max_capacity = russian_work_line_cells;
    std::array<Cell, max_capacity> cells_{};
    int capacity_;
    int length_ = 0;
};

}  // namespace tarvo::player::screen_internal
