#include "lesson/pattern_width.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "lesson/character_classes.h"
#include "lesson/pattern_set.h"
#include "lesson/pattern_text.h"

namespace tarvo::player {
namespace {

using Position = PatternText::Position;

// The width of a text depends only on the text from its position, so each
// suffix is counted once however many alternatives lead to it.
class WidthMeasure {
public:
    explicit WidthMeasure(PatternText& text) : text_(text) {}

    // The greatest width of (alternative + rest) over the level from `start`.
    int widest(Position start) {
        if (start < widest_known_.size() && widest_known_[start] >= 0) return widest_known_[start];
        AlternativeSplit split = split_alternatives(text_, start);
        int widest_width = 0;
        for (const AlternativeSplit::Segment& segment : split.alternatives) {
            std::optional<Position> joined = text_.join(segment.from, segment.to, split.rest);
            if (joined) widest_width = std::max(widest_width, width(*joined));
        }
        if (start >= widest_known_.size()) widest_known_.resize(start + 1u, -1);
        widest_known_[start] = widest_width;
        return widest_width;
    }

private:
    Position skip_blanks(Position p) const {
        while (p != PatternText::end && is_blank_character(text_.at(p))) p = text_.next(p);
        return p;
    }

    // `<ENTER>`, blanks allowed inside the brackets: the answer is an empty line.
    bool is_enter(Position p) const {
        if (text_.at(p) != '<') return false;
        p = skip_blanks(text_.next(p));
        for (char c : std::string_view("ENTER")) {
            if (text_.at(p) != static_cast<unsigned char>(c)) return false;
            p = text_.next(p);
        }
        return text_.at(skip_blanks(p)) == '>';
    }

    int width(Position p) {
        if (p < known_.size() && known_[p] >= 0) return known_[p];
        int counted = count(p);
        if (p >= known_.size()) known_.resize(p + 1u, -1);
        known_[p] = counted;
        return counted;
    }

    int count(Position p) {
        p = skip_blanks(p);
        if (is_enter(p)) return 0;
        int columns = 0;
        while (p != PatternText::end) {
            unsigned char c = text_.at(p);
            if (c == '{') return columns + widest(text_.next(p));
            if (c == pattern_bold_mark || c == '&' || c == '*') {
                p = text_.next(p);
            } else if (c == '[') {
                Position last = scan_set(text_, p, 0).last;
                bool empty_set = last != PatternText::end && last == text_.next(p);
                if (!empty_set) ++columns;  // `[]` shows nothing
                p = text_.next(last);
            } else if (c == '\\') {
                p = text_.next(p);
                if (p == PatternText::end) break;
                ++columns;
                p = text_.next(p);
            } else {
                ++columns;
                p = text_.next(p);
            }
        }
        return columns;
    }

    PatternText& text_;
    // -1: not counted yet.
    std::vector<int> known_;         // by the first position of a text
    std::vector<int> widest_known_;  // by the first position of a level
};

}  // namespace

std::uint16_t pattern_width(std::string_view pattern) {
    pattern = pattern.substr(0, pattern.find('\0')).substr(0, max_pattern_length);
    PatternText text(pattern);
    return static_cast<std::uint16_t>(WidthMeasure(text).widest(text.start()));
}

}  // namespace tarvo::player
