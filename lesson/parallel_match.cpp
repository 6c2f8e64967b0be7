#include "lesson/parallel_match.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <optional>
#include <type_traits>
#include <vector>

#include "lesson/alternative_list.h"
#include "lesson/character_classes.h"
#include "lesson/joined_text.h"
#include "lesson/match_answer.h"
#include "lesson/pattern_set.h"
#include "lesson/pattern_text.h"
#include "lesson/pools.h"

namespace tarvo::player {
namespace {

using Position = JoinedText::Position;
// Answer positions 0 to 127: the 127 characters and the end.
__extension__ typedef unsigned __int128 Positions;
constexpr Positions one = 1;

// Every place of a chain is further from the end than the places after it,
// and a group's alternatives joined to its rest are shorter than the group
// with its rest; at most one pattern line.
constexpr std::size_t depth_count = max_pattern_length + 1;

// The members of `from` standing in runs of `run` moved to the first
// position after their run (`from` lies within `run`).
constexpr Positions run_ends(Positions from, Positions run) {
    return (from + run) & ~run;
}

// `from` with, for each run of `run` holding one of its members, every
// position after that member up to and including the first one after the run.
constexpr Positions smear(Positions from, Positions run) {
    Positions inside = from & run;
    return from | ((run + inside) ^ run ^ inside);
}

// Whether capitals, accents and their combination relate two characters
// exactly when one key does: then the answer positions a pattern character
// stands for are one table entry. Checked once for every pair.
struct KeyTable {
    std::array<unsigned char, 256> key{};
    bool exact = false;
};

// The comparison's tolerant steps after equality and punctuation.
bool related(const CharacterClasses& classes, bool cap, bool acc, unsigned char c,
             unsigned char x) {
    if (!cap && classes.fold(c) == classes.fold(x)) return true;
    if (!acc && classes.base(c) == classes.base(x)) return true;
    return !cap && !acc && classes.fold(classes.base(c)) == classes.fold(classes.base(x));
}

KeyTable make_key_table(Edition edition, bool cap, bool acc) {
    const CharacterClasses& classes = character_classes(edition);
    KeyTable table;
    table.exact = true;
    for (int c = 0; c < 256; ++c) {
        auto character = static_cast<unsigned char>(c);
        unsigned char key = character;
        if (!acc) key = classes.base(key);
        if (!cap) key = classes.fold(key);
        table.key[character] = key;
        // With both tolerated, a capital and its small letter must also share
        // the key of their base letters (folding twice changing nothing).
        if (!cap && !acc) {
            unsigned char small = classes.fold(character);
            if (classes.fold(small) != small ||
                classes.fold(classes.base(small)) != classes.fold(classes.base(character))) {
                table.exact = false;
            }
        }
    }
    return table;
}

const KeyTable& key_table(Edition edition, bool cap, bool acc) {
    static const std::array<KeyTable, 6> tables = [] {
        std::array<KeyTable, 6> made;
        for (int i = 0; i < 6; ++i) {
            made[i] =
                make_key_table(i < 3 ? Edition::general : Edition::russian, i % 3 == 1, i % 3 == 2);
        }
        return made;
    }();
    // Only called with capitals or accents tolerated.
    int tolerance = cap ? 1 : acc ? 2 : 0;
    return tables[(edition == Edition::general ? 0 : 3) + tolerance];
}

// What is known of one place of the text.
struct Place {
    Positions at_top;             // the answer positions the walk's loop top stands on here
    Positions examined;           // and those that go straight to the character's test
    const AlternativeList* list;  // of the group opened here, once built
    // The first place from here that is no blank, no punctuation, and nothing
    // an answer's end passes over, plus 1; 0 until first asked.
    Position after_blanks;
    Position after_punctuation;
    Position after_end_skips;
    bool queued;
};
// Fresh marks are all zero, so that clearing them is filling memory.
static_assert(std::is_trivially_copyable_v<Place>);

struct SetMask {
    Positions members;        // the answer positions whose character the set takes
    JoinedText::Cursor last;  // its `]`, or the end
    Position after;           // the place after that, once some position goes there
    bool after_made;
};

// Storage kept from one call to the next, as the stepwise matcher's is.
struct ParallelWorkspace {
    JoinedText text;
    JoinedText::Split split;
    std::deque<AlternativeList> group_lists;
    std::vector<Place> places;  // by position
    std::size_t marked = 1;     // the places the last call may have marked
    std::array<std::vector<Position>, depth_count> by_depth;
    std::size_t deepest = 0;  // of the places queued
    std::vector<std::int32_t> set_at;
    std::vector<SetMask> sets;
    std::array<Positions, 256> by_byte{};
    std::array<Positions, 256> by_key{};
    std::vector<unsigned char> answer_bytes;  // each byte of the answer once
    std::vector<unsigned char> answer_keys;   // and each of their keys
    std::array<Positions, 256> matching{};
    std::array<Positions, 256> punctuation_case{};
    std::bitset<256> compared;
};
constexpr std::int32_t no_set = -1;

class ParallelMatcher {
public:
    ParallelMatcher(ParallelWorkspace& workspace, std::string_view pattern, std::string_view answer,
                    const JudgingOptions& options)
        : w_(workspace),
          text_(workspace.text),
          options_(options),
          classes_(character_classes(options.edition)) {
        // The stepwise walk copies each alternative it joins, into at most
        // 65535 positions; where the groups it may join could outgrow them,
        // which of them it still joins depends on its order, and only that
        // walk can tell.
        text_.assign(pattern, std::numeric_limits<Position>::max() - 1 - pattern.size());
        w_.group_lists.clear();
        // Room for every place there can be, so that a place made by the
        // text is there to be marked; what the last call marked is cleared.
        if (w_.places.empty())
            w_.places.resize(std::size_t{std::numeric_limits<Position>::max()} + 1);
        std::memset(static_cast<void*>(w_.places.data()), 0, w_.marked * sizeof(Place));
        w_.set_at.clear();
        w_.sets.clear();
        for (std::size_t depth = 0; depth <= w_.deepest; ++depth) w_.by_depth[depth].clear();
        w_.deepest = 0;
        w_.compared.reset();
        describe_answer(answer);
    }

    ~ParallelMatcher() { w_.marked = text_.size(); }
    ParallelMatcher(const ParallelMatcher&) = delete;
    ParallelMatcher& operator=(const ParallelMatcher&) = delete;

    std::optional<bool> fits() {
        text_.split(text_.start(), w_.split);
        AlternativeList* list =
            build_alternatives([] { return pool_new<AlternativeList>(alternatives_pool); });
        if (list == nullptr) return exhausted() ? std::nullopt : std::optional<bool>(false);
        Positions start = skip_answer_blanks(one);
        for (int i = 0; i < list->count; ++i) reach(skip_pattern_blanks(list->joined[i]), start);
        for (std::size_t depth = w_.deepest; depth > 0 && !accepted_ && !exhausted(); --depth) {
            std::vector<Position>& places = w_.by_depth[depth];
            // Steps only ever reach places nearer the end, so this list stays as it is.
            for (std::size_t i = 0; i < places.size() && !accepted_ && !exhausted(); ++i) {
                step(places[i]);
            }
        }
        if (exhausted()) return std::nullopt;
        return accepted_;
    }

private:
    void describe_answer(std::string_view answer) {
        for (unsigned char x : w_.answer_bytes) w_.by_byte[x] = 0;
        w_.answer_bytes.clear();
        std::size_t length = answer.size();
        end_ = one << length;
        inside_ = end_ - 1;
        const bool keyed = !options_.cap || !options_.acc;
        const KeyTable* keys =
            keyed ? &key_table(options_.edition, options_.cap, options_.acc) : nullptr;
        for (unsigned char key : w_.answer_keys) w_.by_key[key] = 0;
        w_.answer_keys.clear();
        for (std::size_t a = 0; a < length; ++a) {
            auto x = static_cast<unsigned char>(answer[a]);
            Positions bit = one << a;
            if (classes_.is_blank(x)) blanks_ |= bit;
            if (classes_.is_punctuation(x)) punctuation_ |= bit;
            if (w_.by_byte[x] == 0) w_.answer_bytes.push_back(x);
            w_.by_byte[x] |= bit;
            if (keys != nullptr) {
                unsigned char key = keys->key[x];
                if (w_.by_key[key] == 0) w_.answer_keys.push_back(key);
                w_.by_key[key] |= bit;
            }
        }
        keys_ = keys != nullptr && keys->exact ? keys : nullptr;
        word_ = inside_ & ~blanks_;
        // The answer's end, and every position from which only blanks (and,
        // when punctuation does not count, punctuation) remain.
        tail_ = end_;
        for (std::size_t a = length; a-- > 0;) {
            auto x = static_cast<unsigned char>(answer[a]);
            if (!classes_.is_blank(x) && (options_.pun || !classes_.is_punctuation(x))) break;
            tail_ |= one << a;
        }
    }

    bool exhausted() const { return text_.exhausted(); }

    Place& place(Position p) { return w_.places[p]; }

    // The first place from `p` whose character `passes` does not pass.
    template <typename Passes>
    Position first_not(Position p, Position Place::*known, Passes passes) {
        // Mostly the character itself does not pass (the end reads as NUL, which none passes).
        if (!passes(text_.at(p))) return p;
        Position found = place(p).*known;
        return found != 0 ? found - 1 : find_first_not(p, known, passes);
    }
    template <typename Passes>
    [[gnu::noinline]] Position find_first_not(Position p, Position Place::*known, Passes passes) {
        // Every place passed on the way learns the answer too.
        std::array<Position, depth_count> passed;
        std::size_t count = 0;
        Position found = p;
        while (found != JoinedText::end && passes(text_.at(found))) {
            passed[count++] = found;
            found = text_.next(found);
            Position known_there = place(found).*known;
            if (known_there != 0) {
                found = known_there - 1;
                break;
            }
        }
        place(p).*known = found + 1;
        for (std::size_t i = 0; i < count; ++i) place(passed[i]).*known = found + 1;
        return found;
    }

    bool pattern_blank(Position p) const { return classes_.is_blank(text_.at(p)); }
    Position skip_pattern_blanks(Position p) {
        return first_not(p, &Place::after_blanks,
                         [this](unsigned char c) { return classes_.is_blank(c); });
    }
    Position skip_pattern_punctuation(Position p) {
        return first_not(p, &Place::after_punctuation,
                         [this](unsigned char c) { return classes_.is_punctuation(c); });
    }
    Position skip_end_passes(Position p) {
        return first_not(p, &Place::after_end_skips, [this](unsigned char c) {
            return classes_.is_blank(c) || c == '*' || c == '&' || c == pattern_bold_mark ||
                   (!options_.pun && classes_.is_punctuation(c));
        });
    }
    Positions skip_answer_blanks(Positions at) const {
        return (at & ~blanks_) | run_ends(at & blanks_, blanks_);
    }
    Positions skip_answer_punctuation(Positions at) const {
        return (at & ~punctuation_) | run_ends(at & punctuation_, punctuation_);
    }

    void queue(Position p) {
        Place& queued = place(p);
        if (!queued.queued) {
            queued.queued = true;
            std::size_t depth = text_.length(p);
            w_.by_depth[depth].push_back(p);
            if (depth > w_.deepest) w_.deepest = depth;
        }
    }

    // The walk's loop top at `p` for the positions `at`.
    // The place after `p`, made only when some position goes there.
    void reach_after(Position p, Positions at) {
        if (at != 0) reach(text_.next(p), at);
    }

    void reach(Position p, Positions at) {
        if (at == 0) return;
        if (p == JoinedText::end) {
            end_fits(p, at);
            return;
        }
        place(p).at_top |= at;
        queue(p);
    }

    void step(Position p) {
        Positions top = place(p).at_top;
        Positions examined = place(p).examined;
        if ((top & end_) != 0) end_fits(p, end_);
        top &= inside_;
        if (top != 0 && pattern_blank(p)) {
            // Blanks in both: the runs are merged.
            Positions both = top & blanks_;
            if (both != 0) reach(skip_pattern_blanks(p), run_ends(both, blanks_));
            top &= ~blanks_;
        }
        examined |= top;
        if (examined != 0 && !accepted_ && !exhausted()) examine(p, examined);
    }

    // The character at `p` examined at the positions `at` (all inside the answer).
    void examine(Position p, Positions at) {
        unsigned char c = text_.at(p);
        switch (c) {
            case '{': group(p, skip_answer_blanks(at)); return;
            case '&':
                reach(skip_pattern_blanks(text_.next(p)), skip_answer_blanks(smear(at, inside_)));
                return;
            case '*': {
                Position after = text_.next(p);
                if (after != JoinedText::end && !pattern_blank(after)) {
                    // Any run within the word: tried up to the blank or end after it.
                    reach(after, skip_answer_blanks(smear(at, word_)));
                } else {
                    // The rest of the answer's word.
                    reach(after, (at & ~word_) | run_ends(at & word_, word_));
                }
                return;
            }
            case '^': reach_after(p, at << 1); return;
            case '[': {
                SetMask& set = set_at(p);
                Positions taken = (at & set.members) << 1;
                if (taken == 0) return;
                if (!set.after_made) {
                    set.after = text_.place_after(set.last);
                    set.after_made = true;
                }
                reach(set.after, taken);
                return;
            }
            case '\\': {
                // The escaped character gets a place only where the walk may
                // stand on it. A backslash at the very end leaves NUL, which
                // no answer character equals.
                JoinedText::Cursor escaped = text_.cursor_after(p);
                compare(
                    p, text_.character(escaped), at, [&] { return text_.place_of(escaped); },
                    [&] { return text_.place_after(escaped); });
                return;
            }
            default:
                compare(
                    p, c, at, [p] { return p; }, [&] { return text_.next(p); });
        }
    }

    // The ordinary character `c` (at `p` itself, or the one after its
    // backslash: the places of that and of the character after it are asked
    // for only when needed).
    template <typename PlaceOfIt, typename PlaceAfterIt>
    void compare(Position p, unsigned char c, Positions at, PlaceOfIt place_of_it,
                 PlaceAfterIt place_after_it) {
        if (!w_.compared.test(c)) describe_character(c);
        Positions matched = at & w_.matching[c];
        if (Positions skipping = at & w_.punctuation_case[c]; skipping != 0) {
            Position after = skip_pattern_punctuation(place_of_it());
            Positions to = skip_answer_punctuation(skipping);
            if (after == JoinedText::end) {
                end_fits(after, to);
            } else {
                if ((to & end_) != 0) end_fits(after, end_);
                to &= inside_;
                if (after == p) {
                    // Only a character that is no punctuation stays, and the
                    // answer's characters after the skip are none either: they
                    // are compared with it at once and skip nothing more.
                    if (!accepted_) matched |= to & w_.matching[c];
                } else if (to != 0) {
                    place(after).examined |= to;
                    queue(after);
                }
            }
        }
        if (matched != 0) reach(place_after_it(), matched << 1);
    }

    // The answer positions where the pattern character `c` matches, and where
    // punctuation is skipped instead, in the comparison's order.
    void describe_character(unsigned char c) {
        w_.compared.set(c);
        Positions same = w_.by_byte[c];
        Positions tolerated = 0;
        if (!options_.cap || !options_.acc) {
            if (keys_ != nullptr) {
                tolerated = w_.by_key[keys_->key[c]];
            } else {
                for (unsigned char x : w_.answer_bytes) {
                    if (related(classes_, options_.cap, options_.acc, c, x)) {
                        tolerated |= w_.by_byte[x];
                    }
                }
            }
        }
        if (options_.pun) {
            w_.matching[c] = same | tolerated;
            w_.punctuation_case[c] = 0;
        } else if (classes_.is_punctuation(c)) {
            w_.matching[c] = same;
            w_.punctuation_case[c] = inside_ & ~same;
        } else {
            w_.matching[c] = same | (tolerated & ~punctuation_);
            w_.punctuation_case[c] = punctuation_;
        }
    }

    SetMask& set_at(Position open) {
        if (w_.set_at.size() <= open) {
            w_.set_at.resize(std::max(text_.size(), w_.set_at.size() + 256), no_set);
        }
        if (w_.set_at[open] == no_set) {
            JoinedText::SetWalk members = text_.set_walk(open);
            Positions mask = 0;
            for (unsigned char x : w_.answer_bytes) {
                if (members.members.test(x)) mask |= w_.by_byte[x];
            }
            w_.set_at[open] = static_cast<std::int32_t>(w_.sets.size());
            w_.sets.push_back(SetMask{mask, members.last, JoinedText::end, false});
        }
        return w_.sets[static_cast<std::size_t>(w_.set_at[open])];
    }

    void end_fits(Position p, Positions at) {
        if ((at & tail_) == 0) return;
        p = skip_end_passes(p);
        if (p == JoinedText::end) {
            accepted_ = true;
        } else if (text_.at(p) == '{') {
            // A group left when the answer has ended may still take an empty alternative.
            group(p, end_);
        }
    }

    // `brace` stands on the `{`; the answer's blanks at `at` are skipped.
    void group(Position brace, Positions at) {
        // The text after a `{` is one for each text from it.
        if (place(brace).list == nullptr) {
            text_.split_after(brace, w_.split);
            const AlternativeList* built =
                build_alternatives([this] { return &w_.group_lists.emplace_back(); });
            if (exhausted()) return;
            place(brace).list = built != nullptr ? built : &no_alternatives;
        }
        const AlternativeList* list = place(brace).list;
        for (int i = 0; i < list->count; ++i) reach(skip_pattern_blanks(list->joined[i]), at);
    }

    // The level just split, each alternative joined to its rest; none when
    // it has too many alternatives or no list can be had.
    template <typename NewList>
    AlternativeList* build_alternatives(NewList new_list) {
        static_assert(JoinedText::Split::most > max_alternatives);
        const JoinedText::Split& split = w_.split;
        if (exhausted()) return nullptr;
        if (split.count > max_alternatives) return nullptr;
        AlternativeList* list = new_list();
        if (list == nullptr) return nullptr;
        for (std::size_t i = 0; i < split.count; ++i) {
            const JoinedText::Split::Segment& segment = split.alternatives[i];
            list->joined[list->count++] = text_.join(segment.from, segment.to, split.rest);
        }
        return exhausted() ? nullptr : list;
    }

    ParallelWorkspace& w_;
    JoinedText& text_;
    JudgingOptions options_;
    const CharacterClasses& classes_;
    const KeyTable* keys_ = nullptr;  // when one key relates characters exactly
    Positions end_ = 0;               // the answer's end
    Positions inside_ = 0;            // the answer's characters
    Positions blanks_ = 0;
    Positions punctuation_ = 0;
    Positions word_ = 0;  // characters that are no blanks
    Positions tail_ = 0;
    bool accepted_ = false;
};

}  // namespace

std::optional<bool> match_in_parallel(std::string_view pattern, std::string_view answer,
                                      const JudgingOptions& options) {
    static ParallelWorkspace workspace;
    return ParallelMatcher(workspace, pattern, answer, options).fits();
}

}  // namespace tarvo::player
