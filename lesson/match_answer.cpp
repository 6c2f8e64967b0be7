#include "lesson/match_answer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "lesson/alternative_list.h"
#include "lesson/character_classes.h"
#include "lesson/parallel_match.h"
#include "lesson/pattern_set.h"
#include "lesson/pattern_text.h"
#include "lesson/pools.h"

namespace tarvo::player {
namespace {

using Position = PatternText::Position;

// What opens_with_any_text found for a position; new entries read as unknown.
constexpr std::int8_t unknown_opening = 0;
constexpr std::int8_t opens_otherwise = 1;
constexpr std::int8_t opens_with_any = 2;

// What is known about the branching elements of a pattern (`&`, `*` inside a
// word, groups) at each answer position. The result depends only on the
// suffix of the pattern and the answer position, so each is worked out once;
// every other step of a match is made on behalf of one of these states, which
// keeps the whole match polynomial where plain backtracking is exponential.
// A row per pattern position and kind, made when first asked; rows never
// move, so a row stays valid while deeper matches make new ones.
class StateMemo {
public:
    enum Kind { any_text, word_part, group, word_end, junction, kind_count };
    static constexpr std::uint8_t unknown = 0;
    static constexpr std::uint8_t fails = 1;
    static constexpr std::uint8_t fits = 2;

    // Forgets everything but keeps the storage for the next answer.
    void reset(std::size_t answer_length) {
        row_length_ = answer_length + 1;
        rows_.clear();
        rows_made_ = 0;
    }

    // Room for a row at every position of a text of `positions` nodes.
    void cover(std::size_t positions) { rows_.resize(positions * kind_count); }

    // `position` is covered.
    std::uint8_t* row(Kind kind, Position position) {
        std::uint8_t*& row = rows_[std::size_t{position} * kind_count + kind];
        if (row == nullptr) row = new_row();
        return row;
    }

private:
    static constexpr std::size_t row_capacity = max_answer_length + 1;
    static constexpr std::size_t rows_per_chunk = 64;

    std::uint8_t* new_row() {
        std::size_t chunk = rows_made_ / rows_per_chunk;
        if (chunk == chunks_.size()) {
            chunks_.push_back(std::make_unique<std::uint8_t[]>(rows_per_chunk * row_capacity));
        }
        std::uint8_t* row = chunks_[chunk].get() + row_capacity * (rows_made_ % rows_per_chunk);
        ++rows_made_;
        std::fill(row, row + row_length_, unknown);
        return row;
    }

    std::size_t row_length_ = 1;
    std::vector<std::uint8_t*> rows_;  // by position and kind
    std::vector<std::unique_ptr<std::uint8_t[]>> chunks_;
    std::size_t rows_made_ = 0;  // since the last reset; the chunks before it are full
};

// The matcher's storage, kept from one call to the next (as the work copies
// of a text-mode program would be static) so that judging an answer does not
// ask the system for fresh memory each time.
struct MatchWorkspace {
    // The lists of the groups; a deque, so that they stay where they are.
    std::deque<AlternativeList> group_lists;
    PatternText text{""};
    StateMemo memo;
    std::vector<const AlternativeList*> lists;
    std::vector<std::int8_t> opens_with_any_text;
    // By position: the chains that lead there (up to 2) and whether the walk
    // has come there before.
    std::vector<std::uint8_t> incoming;
    std::vector<std::int32_t> set_at;  // by the position of a `[`: its table, or no_set
    std::vector<SetMembers> sets;
};
constexpr std::int32_t no_set = -1;
constexpr std::uint8_t chain_count = 3;
constexpr std::uint8_t reached_before = 4;

class Matcher {
public:
    // `pattern` holds at most 255 characters, `answer` at most 127.
    // At most `steps` walks (none: no limit); the walk gives up after them.
    Matcher(MatchWorkspace& workspace, std::string_view pattern, std::string_view answer,
            const JudgingOptions& options, std::optional<long> steps)
        : steps_left_(steps.value_or(std::numeric_limits<long>::max())),
          text_(workspace.text),
          length_(static_cast<int>(answer.size())),
          options_(options),
          classes_(character_classes(options.edition)),
          memo_(workspace.memo),
          group_lists_(workspace.group_lists),
          lists_(workspace.lists),
          opens_with_any_text_(workspace.opens_with_any_text),
          incoming_(workspace.incoming),
          set_at_(workspace.set_at),
          sets_(workspace.sets) {
        text_.assign(pattern);
        memo_.reset(answer.size());
        lists_.clear();
        group_lists_.clear();
        opens_with_any_text_.clear();
        set_at_.clear();
        sets_.clear();
        // Each node of the pattern's own chain has its one predecessor (the
        // first has none, but a join never leads to it).
        incoming_.assign(text_.size(), 1);
        counted_ = text_.size();
        cover_text();
        std::copy(answer.begin(), answer.end(), answer_.begin());
    }

    // Every position of the text may start a level and be asked about.
    void cover_text() {
        memo_.cover(text_.size());
        // New entries are zero (no list, unknown, no chain yet).
        lists_.resize(text_.size());
        opens_with_any_text_.resize(text_.size());
        incoming_.resize(text_.size());
        for (; counted_ < text_.size(); ++counted_) {
            std::uint8_t& count = incoming_[text_.next(static_cast<Position>(counted_))];
            if ((count & chain_count) < 2) ++count;
        }
    }

    // None when the walk gave up.
    std::optional<bool> fits() {
        const AlternativeList* list = pattern_alternatives();
        for (int i = 0; i < list->count && !gave_up_; ++i) {
            if (match_here(list->joined[i], 0))
                return gave_up_ ? std::nullopt : std::optional(true);
        }
        if (gave_up_) return std::nullopt;
        return false;
    }

private:
    enum class Comparison { match, mismatch, punctuation };

    // Both texts end in NUL, which is neither blank nor punctuation, so the
    // skips below stop at the ends by themselves.
    unsigned char answer_at(int a) const { return answer_[a]; }
    bool pattern_blank(Position p) const { return classes_.is_blank(text_.at(p)); }
    bool answer_blank(int a) const { return classes_.is_blank(answer_[a]); }

    Position skip_pattern_blanks(Position p) const {
        while (pattern_blank(p)) p = text_.next(p);
        return p;
    }
    int skip_answer_blanks(int a) const {
        while (answer_blank(a)) ++a;
        return a;
    }
    Position skip_pattern_punctuation(Position p) const {
        while (classes_.is_punctuation(text_.at(p))) p = text_.next(p);
        return p;
    }
    int skip_answer_punctuation(int a) const {
        while (classes_.is_punctuation(answer_[a])) ++a;
        return a;
    }

    // One way tried at a branch (an alternative, a position for a wildcard);
    // past its steps the walk gives up and answers "no" at once, so that it
    // ends soon. Each way walks at most an answer's length before it
    // branches again.
    bool spend() {
        if (--steps_left_ < 0) gave_up_ = true;
        return !gave_up_;
    }

    // Every call skips the blanks before both texts, also the inner calls for
    // groups and wildcards, so what follows them may begin after blanks.
    bool match_here(Position p, int a) {
        p = skip_pattern_blanks(p);
        a = skip_answer_blanks(a);
        return walk(p, a);
    }

    // Where several chains meet (the rest after a group's alternatives, a
    // continuation shared by copies) the walk is asked once per answer
    // position, however many ways lead there.
    bool walk(Position p, int a) {
        if (gave_up_) return false;
        for (bool first = true; p != PatternText::end && a < length_; first = false) {
            if (!first && (incoming_[p] & chain_count) > 1) return walk_from_junction(p, a);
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
                if (c == '&') return rest_fits_later(StateMemo::any_text, text_.next(p), a);
                if (c == '*') {
                    Position after = text_.next(p);
                    if (after != PatternText::end && !pattern_blank(after)) {
                        return rest_fits_later(StateMemo::word_part, after, a);
                    }
                    // The rest of the answer's word; the blank runs are then merged.
                    // Every position of the word comes to the same place here.
                    while (a < length_ && !answer_blank(a)) ++a;
                    return walk_after_word(after, a);
                }
                if (c == '^') {
                    p = text_.next(p);
                    ++a;
                    break;
                }
                if (c == '[') {
                    const SetMembers& set = set_members_at(p);
                    if (!set.members.test(answer_at(a))) return false;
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

    // A set is walked once per call, however often the match reaches it.
    const SetMembers& set_members_at(Position open) {
        if (open >= set_at_.size()) set_at_.resize(text_.size(), no_set);
        if (set_at_[open] == no_set) {
            set_at_[open] = static_cast<std::int32_t>(sets_.size());
            sets_.push_back(set_members(text_, open));
        }
        return sets_[static_cast<std::size_t>(set_at_[open])];
    }

    bool walk_from_junction(Position p, int a) {
        // The first time a place is reached there is nothing to remember yet
        // (most patterns reach each place once).
        if ((incoming_[p] & reached_before) == 0) {
            incoming_[p] |= reached_before;
            return walk(p, a);
        }
        std::uint8_t& known = memo_.row(StateMemo::junction, p)[a];
        if (known == StateMemo::unknown) known = walk(p, a) ? StateMemo::fits : StateMemo::fails;
        return known == StateMemo::fits;
    }

    // The walk from `p` at the end of an answer's word, asked once per place.
    bool walk_after_word(Position p, int a) {
        std::uint8_t& known = memo_.row(StateMemo::word_end, p)[a];
        if (known == StateMemo::unknown) known = walk(p, a) ? StateMemo::fits : StateMemo::fails;
        return known == StateMemo::fits;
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
            bool skipped = classes_.is_blank(c) || c == '*' || c == '&' || c == pattern_bold_mark ||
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

    // `brace` stands on the `{`. Every alternative skips the answer's blanks
    // first, so the blanks at `a` make no difference and the group is asked
    // once per position after them.
    bool group_fits(Position brace, int a) {
        a = skip_answer_blanks(a);
        std::uint8_t& known = memo_.row(StateMemo::group, brace)[a];
        if (known == StateMemo::unknown) {
            const AlternativeList* list = alternatives(text_.next(brace));
            known = StateMemo::fails;
            for (int i = 0; i < list->count; ++i) {
                bool fits_here = spend() && match_here(list->joined[i], a);
                if (gave_up_) return false;
                if (fits_here) {
                    known = StateMemo::fits;
                    break;
                }
            }
        }
        return known == StateMemo::fits;
    }

    // Every position from `a` to `tried` shares the answer found at `tried`.
    static void remember_from(std::uint8_t* known, int a, int tried, std::uint8_t result) {
        for (int position = a; position <= tried; ++position) known[position] = result;
    }

    // A text that opens with `&`, or with a group whose alternatives all open
    // so, fits at a later answer position only if it fits at an earlier one.
    bool opens_with_any_text(Position p) {
        p = skip_pattern_blanks(p);
        if (opens_with_any_text_[p] == unknown_opening) {
            bool opens = text_.at(p) == '&';
            if (text_.at(p) == '{') {
                const AlternativeList* list = alternatives(text_.next(p));
                opens = true;
                for (int i = 0; i < list->count && opens; ++i) {
                    opens = opens_with_any_text(list->joined[i]);
                }
            }
            opens_with_any_text_[p] = opens ? opens_with_any : opens_otherwise;
        }
        return opens_with_any_text_[p] == opens_with_any;
    }

    // `&` (any text) and `*` inside a word (any run of non-blank characters):
    // the rest at `a` or at a later position, up to the end of the answer or
    // of its current word.
    bool rest_fits_later(StateMemo::Kind kind, Position rest, int a) {
        std::uint8_t* known = memo_.row(kind, rest);
        if (known[a] != StateMemo::unknown) return known[a] == StateMemo::fits;
        // Such a rest fits at a later position only if it fits at an earlier
        // one, so its first try answers for every position.
        const bool first_try_decides = opens_with_any_text(rest);
        std::uint8_t result = StateMemo::fails;
        int tried = a;
        for (;; ++tried) {
            if (known[tried] != StateMemo::unknown) {
                result = known[tried];
                break;
            }
            bool fits_here = spend() && match_here(rest, tried);
            if (gave_up_) return false;
            if (fits_here) {
                result = StateMemo::fits;
                break;
            }
            bool word_ends = kind == StateMemo::word_part && answer_blank(tried);
            if (first_try_decides || tried >= length_ || word_ends) break;
        }
        remember_from(known, a, tried, result);
        return result == StateMemo::fits;
    }

    // The list of the pattern's own alternatives is the one taken from pool 9:
    // when the pool cannot give it, nothing fits.
    const AlternativeList* pattern_alternatives() {
        Position start = text_.start();
        if (lists_[start] == nullptr) {
            const AlternativeList* built = build_alternatives(
                start, [] { return pool_new<AlternativeList>(alternatives_pool); });
            lists_[start] = built != nullptr ? built : &no_alternatives;
        }
        return lists_[start];
    }

    // The alternatives of a group's text from `start`, each joined to the
    // rest, made once per text (equal texts are one position). These lists
    // are the matcher's own work storage like its memory of states: a pattern
    // whose groups the splitting sees differently from the walk (braces
    // inside sets) reaches many texts, and must not run the pool out.
    const AlternativeList* alternatives(Position start) {
        if (lists_[start] == nullptr) {
            // Building joins new positions, which may move the table.
            const AlternativeList* built =
                build_alternatives(start, [this] { return &group_lists_.emplace_back(); });
            lists_[start] = built != nullptr ? built : &no_alternatives;
        }
        return lists_[start];
    }

    // None when the level has too many alternatives, no list can be had or
    // the positions run out, so that nothing fits.
    template <typename NewList>
    AlternativeList* build_alternatives(Position start, NewList new_list) {
        // Splitting and joining a level costs the walk several of its steps.
        constexpr long steps_per_level = 4;
        steps_left_ -= steps_per_level;
        AlternativeSplit split = split_alternatives(text_, start);
        if (split.alternatives.size() > max_alternatives) return nullptr;
        AlternativeList* list = new_list();
        if (list == nullptr) return nullptr;
        for (const AlternativeSplit::Segment& segment : split.alternatives) {
            std::optional<Position> joined = text_.join(segment.from, segment.to, split.rest);
            if (!joined) {
                list = nullptr;
                break;
            }
            list->joined[list->count++] = *joined;
        }
        // Also after a failed join: a later one may come upon the nodes made so far.
        cover_text();
        return list;
    }

    long steps_left_;  // never runs out without a limit: a pattern has few levels
    bool gave_up_ = false;
    PatternText& text_;
    std::array<unsigned char, max_answer_length + 1> answer_{};
    int length_;
    JudgingOptions options_;
    const CharacterClasses& classes_;
    StateMemo& memo_;
    std::deque<AlternativeList>& group_lists_;
    std::vector<const AlternativeList*>& lists_;     // by the first position of a level
    std::vector<std::int8_t>& opens_with_any_text_;  // by position; see opens_with_any_text
    std::vector<std::uint8_t>& incoming_;
    std::size_t counted_ = 1;  // nodes whose next is counted in incoming_
    std::vector<std::int32_t>& set_at_;
    std::vector<SetMembers>& sets_;
};

std::string_view up_to_nul(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

// Judges within the limits of the pattern language; none when the walk gave up.
std::optional<bool> walk_stepwise(std::string_view pattern, std::string_view answer,
                                  const JudgingOptions& options, std::optional<long> steps) {
    static MatchWorkspace workspace;
    std::optional<bool> fits = Matcher(workspace, pattern, answer, options, steps).fits();
    pool_release(alternatives_pool);
    return fits;
}

bool within_limits(std::string_view& pattern, std::string_view& answer) {
    pattern = up_to_nul(pattern);
    answer = up_to_nul(answer);
    return pattern.size() <= max_pattern_length && answer.size() <= max_answer_length;
}

}  // namespace

bool match_answer_stepwise(std::string_view pattern, std::string_view answer,
                           const JudgingOptions& options) {
    if (!within_limits(pattern, answer)) return false;
    return walk_stepwise(pattern, answer, options, std::nullopt).value_or(false);
}

// Most answers are judged in a few steps of the walk; those it cannot judge
// soon are judged at every answer position at once, whose cost is bounded by
// the pattern's places rather than by the ways through them.
bool match_answer(std::string_view pattern, std::string_view answer,
                  const JudgingOptions& options) {
    if (!within_limits(pattern, answer)) return false;
    constexpr long quick_steps = 64;
    // A long pattern of many groups would only build their copies twice.
    constexpr std::size_t long_pattern = 64;
    constexpr std::ptrdiff_t many_groups = 8;
    std::optional<bool> fits;
    if (pattern.size() <= long_pattern ||
        std::count(pattern.begin(), pattern.end(), '{') <= many_groups) {
        fits = walk_stepwise(pattern, answer, options, quick_steps);
        if (fits) return *fits;
    }
    fits = match_in_parallel(pattern, answer, options);
    pool_release(alternatives_pool);
    if (fits) return *fits;
    return walk_stepwise(pattern, answer, options, std::nullopt).value_or(false);
}

}  // namespace tarvo::player
