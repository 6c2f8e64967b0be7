#include "player/exercise/match_answer.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "player/exercise/character_classes.h"
#include "player/exercise/pattern_set.h"
#include "player/exercise/pattern_text.h"
#include "player/session/pools.h"

namespace tarvo::player {
namespace {

using Position = PatternText::Position;

constexpr int alternatives_pool = 9;
constexpr unsigned char bold_mark = 2;  // marks bold text; ignored at the end of a pattern

// One level of a pattern split into alternatives, each already joined to the
// rest after the level.
struct AlternativeList {
    std::uint8_t count;
    std::array<Position, max_alternatives> joined;
};

// What is known about matching from one pattern position at one answer
// position: the result depends only on the suffix of the pattern and the
// answer position, so each is worked out once. Two bits a kind: unknown,
// does not fit, fits.
class StateMemo {
public:
    enum Kind : unsigned { here = 0, any_text = 2, word_part = 4 };

    explicit StateMemo(std::size_t answer_length) : stride_(answer_length + 1) {}

    std::optional<bool> recall(Kind kind, Position position, int answer_position) const {
        if (position >= row_of_.size() || row_of_[position] == 0) return std::nullopt;
        unsigned bits = (cells_[cell(position, answer_position)] >> kind) & 3u;
        if (bits == 0) return std::nullopt;
        return bits == 2;
    }

    void remember(Kind kind, Position position, int answer_position, bool fits) {
        if (position >= row_of_.size()) row_of_.resize(position + 1u, 0);
        if (row_of_[position] == 0) {
            cells_.resize(cells_.size() + stride_, 0);
            row_of_[position] = static_cast<std::uint32_t>(cells_.size() / stride_);
        }
        std::uint8_t& bits = cells_[cell(position, answer_position)];
        bits = static_cast<std::uint8_t>((bits & ~(3u << kind)) | ((fits ? 2u : 1u) << kind));
    }

private:
    std::size_t cell(Position position, int answer_position) const {
        return (row_of_[position] - 1) * stride_ + static_cast<std::size_t>(answer_position);
    }

    std::size_t stride_;
    std::vector<std::uint32_t> row_of_;  // 0: no row yet, else row number + 1
    std::vector<std::uint8_t> cells_;
};

class Matcher {
public:
    Matcher(PatternText& text, std::string_view answer, const JudgingOptions& options)
        : text_(text),
          answer_(answer),
          length_(static_cast<int>(answer.size())),
          options_(options),
          classes_(character_classes(options.edition)),
          memo_(answer.size()) {}

    bool fits() {
        const AlternativeList* list = alternatives(text_.start());
        if (list == nullptr) return false;
        for (int i = 0; i < list->count; ++i) {
            if (match_here(list->joined[i], 0)) return true;
        }
        return false;
    }

private:
    enum class Comparison { match, mismatch, punctuation };

    unsigned char answer_at(int a) const {
        return a < length_ ? static_cast<unsigned char>(answer_[a]) : 0;
    }
    bool pattern_blank(Position p) const { return classes_.is_blank(text_.at(p)); }
    bool answer_blank(int a) const { return a < length_ && classes_.is_blank(answer_at(a)); }

    Position skip_pattern_blanks(Position p) const {
        while (p != PatternText::end && pattern_blank(p)) p = text_.next(p);
        return p;
    }
    int skip_answer_blanks(int a) const {
        while (answer_blank(a)) ++a;
        return a;
    }
    Position skip_pattern_punctuation(Position p) const {
        while (p != PatternText::end && classes_.is_punctuation(text_.at(p))) p = text_.next(p);
        return p;
    }
    int skip_answer_punctuation(int a) const {
        while (a < length_ && classes_.is_punctuation(answer_at(a))) ++a;
        return a;
    }

    // Every call skips the blanks before both texts, also the inner calls for
    // groups and wildcards, so what follows them may begin after blanks.
    bool match_here(Position p, int a) {
        p = skip_pattern_blanks(p);
        a = skip_answer_blanks(a);
        if (auto known = memo_.recall(StateMemo::here, p, a)) return *known;
        bool fits = walk(p, a);
        memo_.remember(StateMemo::here, p, a, fits);
        return fits;
    }

    bool walk(Position p, int a) {
        while (p != PatternText::end && a < length_) {
            if (pattern_blank(p) && answer_blank(a)) {
                p = skip_pattern_blanks(p);
                a = skip_answer_blanks(a);
                continue;
            }
            // Examine the character at p; after skipped punctuation the new
            // characters are examined again from here, without merging blanks.
            for (;;) {
                unsigned char c = text_.at(p);
                if (c == '{') return group_fits(p, a);
                if (c == '&') return any_text_fits(text_.next(p), a);
                if (c == '*') {
                    Position after = text_.next(p);
                    if (after != PatternText::end && !pattern_blank(after)) {
                        return word_part_fits(after, a);
                    }
                    // The rest of the answer's word; the blank runs are then merged.
                    while (a < length_ && !answer_blank(a)) ++a;
                    p = after;
                    break;
                }
                if (c == '^') {
                    p = text_.next(p);
                    ++a;
                    break;
                }
                if (c == '[') {
                    SetScan set = scan_set(text_, p, answer_at(a));
                    if (!set.matched) return false;
                    p = text_.next(set.last);
                    ++a;
                    break;
                }
                if (c == '\\') {
                    // A backslash at the very end leaves NUL, which no answer character equals.
                    p = text_.next(p);
                    c = text_.at(p);
                }
                Comparison comparison = compare(c, answer_at(a));
                if (comparison == Comparison::mismatch) return false;
                if (comparison == Comparison::match) {
                    p = text_.next(p);
                    ++a;
                    break;
                }
                p = skip_pattern_punctuation(p);
                a = skip_answer_punctuation(a);
                if (p == PatternText::end || a >= length_) return end_fits(p, a);
            }
        }
        return end_fits(p, a);
    }

    Comparison compare(unsigned char c, unsigned char x) const {
        if (c == x) return Comparison::match;
        if (!options_.pun && (classes_.is_punctuation(c) || classes_.is_punctuation(x))) {
            return Comparison::punctuation;
        }
        if (!options_.cap && classes_.fold(c) == classes_.fold(x)) return Comparison::match;
        if (!options_.acc && classes_.base(c) == classes_.base(x)) return Comparison::match;
        if (!options_.cap && !options_.acc &&
            classes_.fold(classes_.base(c)) == classes_.fold(classes_.base(x))) {
            return Comparison::match;
        }
        return Comparison::mismatch;
    }

    bool end_fits(Position p, int a) {
        while (p != PatternText::end) {
            unsigned char c = text_.at(p);
            bool skipped = classes_.is_blank(c) || c == '*' || c == '&' || c == bold_mark ||
                           (!options_.pun && classes_.is_punctuation(c));
            if (!skipped) break;
            p = text_.next(p);
        }
        while (a < length_ && (classes_.is_blank(answer_at(a)) ||
                               (!options_.pun && classes_.is_punctuation(answer_at(a))))) {
            ++a;
        }
        // A group left when the answer has ended may still take an empty alternative.
        if (p != PatternText::end && text_.at(p) == '{' && a >= length_) return group_fits(p, a);
        return p == PatternText::end && a >= length_;
    }

    // `brace` stands on the `{`.
    bool group_fits(Position brace, int a) {
        const AlternativeList* list = alternatives(text_.next(brace));
        if (list == nullptr) return false;
        for (int i = 0; i < list->count; ++i) {
            if (match_here(list->joined[i], a)) return true;
        }
        return false;
    }

    // `&`: the rest at a or at any later position, the end included.
    bool any_text_fits(Position rest, int a) {
        bool fits = false;
        int tried = a;
        for (;; ++tried) {
            if (auto known = memo_.recall(StateMemo::any_text, rest, tried)) {
                fits = *known;
                break;
            }
            if (match_here(rest, tried)) {
                fits = true;
                break;
            }
            if (tried >= length_) break;
        }
        for (int position = a; position <= tried; ++position) {
            memo_.remember(StateMemo::any_text, rest, position, fits);
        }
        return fits;
    }

    // `*` inside a word: the rest after any run of non-blank characters.
    bool word_part_fits(Position rest, int a) {
        bool fits = false;
        int tried = a;
        for (;; ++tried) {
            if (auto known = memo_.recall(StateMemo::word_part, rest, tried)) {
                fits = *known;
                break;
            }
            if (match_here(rest, tried)) {
                fits = true;
                break;
            }
            if (tried >= length_ || answer_blank(tried)) break;
        }
        for (int position = a; position <= tried; ++position) {
            memo_.remember(StateMemo::word_part, rest, position, fits);
        }
        return fits;
    }

    // The alternatives of the text from `start`, each joined to the rest, made
    // once per text; none when the level has too many or no list can be had.
    const AlternativeList* alternatives(Position start) {
        if (start >= split_done_.size()) {
            split_done_.resize(start + 1u, false);
            lists_.resize(start + 1u, nullptr);
        }
        if (!split_done_[start]) {
            split_done_[start] = true;
            lists_[start] = build_alternatives(start);
        }
        return lists_[start];
    }

    const AlternativeList* build_alternatives(Position start) {
        AlternativeSplit split = split_alternatives(text_, start);
        if (split.alternatives.size() > max_alternatives) return nullptr;
        auto* list = pool_new<AlternativeList>(alternatives_pool);
        if (list == nullptr) return nullptr;
        for (const AlternativeSplit::Segment& segment : split.alternatives) {
            std::optional<Position> joined = text_.join(segment.from, segment.to, split.rest);
            if (!joined) return nullptr;
            list->joined[list->count++] = *joined;
        }
        return list;
    }

    PatternText& text_;
    std::string_view answer_;
    int length_;
    JudgingOptions options_;
    const CharacterClasses& classes_;
    StateMemo memo_;
    std::vector<bool> split_done_;
    std::vector<const AlternativeList*> lists_;
};

std::string_view up_to_nul(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace

int match_answer(std::string_view pattern, std::string_view answer, const JudgingOptions& options) {
    pattern = up_to_nul(pattern);
    answer = up_to_nul(answer);
    if (pattern.size() > max_pattern_length || answer.size() > max_answer_length) return 0;
    PatternText text(pattern);
    bool fits = Matcher(text, answer, options).fits();
    pool_release(alternatives_pool);
    return fits ? 1 : 0;
}

}  // namespace tarvo::player
