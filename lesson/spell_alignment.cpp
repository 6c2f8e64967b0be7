/*
 * Fills a matrix with the cheapest cost of turning each beginning of the expected word into each
 * beginning of the student's word, noting the last operation used. It then walks those operations
 * back from the far corner and reverses them.
 */
#include "lesson/spell_alignment.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tarvo::player {
namespace {

constexpr std::uint16_t cost_substituted = 3;
constexpr std::uint16_t cost_missing = 2;
constexpr std::uint16_t cost_extra = 2;
// A swap (1) beats two substitutions (6), and a substitution (3) beats one missing plus one extra
// letter (4).
constexpr std::uint16_t cost_swapped = 1;
constexpr std::size_t cost_margin = 3;  // above the expected length: too far apart
constexpr char start_letter = '#';

struct Cell {
    std::uint16_t cost = 0;
    char operation = start_letter;
};

class AlignmentMatrix {
public:
    AlignmentMatrix(std::size_t rows, std::size_t columns)
        : columns_(columns + 1), cells_((rows + 1) * (columns + 1)) {}
    Cell& at(std::size_t i, std::size_t j) { return cells_[i * columns_ + j]; }

private:
    std::size_t columns_;
    std::vector<Cell> cells_;
};

void offer(Cell& cell, std::uint16_t cost, char operation) {
    // Only a strictly lower cost replaces what an earlier candidate gave.
    if (cost < cell.cost) cell = Cell{cost, operation};
}

}  // namespace

std::optional<std::string> align_words(std::string_view e, std::string_view a) {
    const std::size_t n = e.size();
    const std::size_t m = a.size();
    AlignmentMatrix matrix(n, m);
    for (std::size_t i = 1; i <= n; ++i) {
        // The borders compare against an empty word: i expected letters with no student letters
        // are i missing letters.
        matrix.at(i, 0) = Cell{static_cast<std::uint16_t>(cost_missing * i), spell_missing};
    }
    for (std::size_t j = 1; j <= m; ++j) {
        matrix.at(0, j) = Cell{static_cast<std::uint16_t>(cost_extra * j), spell_extra};
    }
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < m; ++j) {
            Cell& cell = matrix.at(i + 1, j + 1);
            // The diagonal step is stored without a comparison, replacing the cell's initial zero
            // cost; the offers below must follow it. On a tie the earlier candidate stays.
            cell = e[i] == a[j]
                       ? Cell{matrix.at(i, j).cost, spell_same}
                       : Cell{static_cast<std::uint16_t>(matrix.at(i, j).cost + cost_substituted),
                              spell_substituted};
            // For "ab" against "ba" the diagonal gives 3 + 3 = 6, while the swap gives 0 + 1 = 1
            // and wins.
            if (i > 0 && j > 0 && e[i] == a[j - 1] && e[i - 1] == a[j]) {
                offer(cell, static_cast<std::uint16_t>(matrix.at(i - 1, j - 1).cost + cost_swapped),
                      spell_swapped);
            }
            offer(cell, static_cast<std::uint16_t>(matrix.at(i, j + 1).cost + cost_missing),
                  spell_missing);
            offer(cell, static_cast<std::uint16_t>(matrix.at(i + 1, j).cost + cost_extra),
                  spell_extra);
        }
    }
    // For "cat" the limit is 6: an empty answer costs 6 and is aligned, "dog" costs 9 and is not.
    if (matrix.at(n, m).cost > n + cost_margin) return std::nullopt;

    // The trace may hold at most max(n, m) + 1 letters.
    const std::size_t trace_limit = std::max(n, m) + 1;
    std::string operations;
    std::size_t i = n;
    std::size_t j = m;
    while (i > 0 || j > 0) {
        char operation = matrix.at(i, j).operation;
        if (operations.size() == trace_limit) return std::nullopt;
        operations.push_back(operation);
        if (operation == spell_same || operation == spell_substituted) {
            --i;
            --j;
        } else if (operation == spell_extra) {
            --j;
        } else if (operation == spell_missing) {
            --i;
        } else {
            // Only a swap is left here. It is recorded only where both indexes are at least 2, so
            // neither can wrap below zero.
            i -= 2;
            j -= 2;
        }
    }
    std::reverse(operations.begin(), operations.end());
    return operations;
}

}  // namespace tarvo::player
