/*
 * Matches an answer against a pattern, and measures a pattern's width, by rewriting the pattern
 * text. Both classes use split to cut a brace group into alternatives, put each one in front of
 * the text after the group and start again on that copy, so no stack of open groups is needed. In
 * the matcher, a mismatch returns false to the nearest group, `&` or `*` still holding an untried
 * choice. The budget belongs to the object and is not renewed between calls.
 */
#pragma once
// The answer matcher and the width count written the plain way: recursive
// backtracking over copied texts, with no memory of states already tried.
// The judge must give exactly its answers. It carries the same choices for
// input outside the pattern language (a lone backslash at the end compares as
// NUL, a set without `]` takes any character and the rest of the text, a
// level of more than six alternatives fits nothing) and the same repair (a
// group left when the answer has ended may take an empty alternative).
//
// `budget` counts calls; a case that needs more gives up (the caller skips it).
// With `remember_calls` the matcher keeps the result of every call by the
// text of the pattern from p on and the answer position (a call reads nothing
// else), so long patterns finish too; the budget then counts new calls only.

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "lesson/character_classes.h"
#include "lesson/judging_options.h"

namespace tarvo::testing::reference {

// Thrown rather than returned, so that giving up unwinds the whole recursion and cannot be
// mistaken for a mismatch.
struct BudgetExhausted : std::runtime_error {
    BudgetExhausted() : std::runtime_error("reference budget exhausted") {}
};

// For the text after an opening brace, "ab|cd}ef" gives the alternatives "ab" and "cd" and the
// rest "ef". There is at least one alternative, possibly empty; rest is empty when no brace closes
// the text.
struct Split {
    std::vector<std::string> alternatives;
    std::string rest;
};

// Walk with a brace depth; `\` skips the next character; `|` at depth 0
// separates; the `}` that makes the depth negative ends the text.
inline Split split(const std::string& text) {
    Split result;
    std::string current;
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\\') {
            current += c;
            // The backslash stays in the copy, because the copy is read again as a pattern and the
            // character must still be quoted there.
            if (i + 1 < text.size()) current += text[++i];
            continue;
        }
        if (c == '{') ++depth;
        // The depth drops only on a `}`. While it stays at 0 or above, the brace belongs to an
        // inner group and is copied, so "a{b|c}|d}e" gives "a{b|c}" and "d", with rest "e".
        if (c == '}' && --depth < 0) {
            result.alternatives.push_back(current);
            result.rest = text.substr(i + 1);
            return result;
        }
        if (c == '|' && depth == 0) {
            result.alternatives.push_back(current);
            current.clear();
            continue;
        }
        current += c;
    }
    result.alternatives.push_back(current);
    return result;
}

// Holds one answer and tries patterns against it. Remembered results stay valid from one pattern
// to the next, because the answer and the options never change.
class Matcher {
public:
    Matcher(const std::string& answer, const player::JudgingOptions& options, long budget,
            bool remember_calls = false)
        : a_text_(answer),
          options_(options),
          classes_(player::character_classes(options.edition)),
          budget_(budget),
          remember_calls_(remember_calls) {}

    bool match_answer(const std::string& pattern) {
        Split s = split(pattern);
        if (s.alternatives.size() > 6) return false;
        for (const std::string& alternative : s.alternatives) {
            // A stray `}` at the top level simply drops out: "ab}cd" is matched as "abcd".
            if (match_here(alternative + s.rest, 0, 0)) return true;
        }
        return false;
    }

private:
    // Reading past the end gives NUL, so callers can look one character ahead without a bounds
    // check.
    static unsigned char at(const std::string& s, std::size_t i) {
        return i < s.size() ? static_cast<unsigned char>(s[i]) : 0;
    }
    bool blank(unsigned char c) const { return classes_.is_blank(c); }
    bool punct(unsigned char c) const { return classes_.is_punctuation(c); }

    // Returns 1 match, 0 mismatch, 2 punctuation skipped.
    int compare(unsigned char c, unsigned char x) const {
        // Equality comes first, so two identical punctuation marks count as a match and are
        // consumed, not skipped.
        if (c == x) return 1;
        if (!options_.pun && (punct(c) || punct(x))) return 2;
        if (!options_.cap && classes_.fold(c) == classes_.fold(x)) return 1;
        if (!options_.acc && classes_.base(c) == classes_.base(x)) return 1;
        // A pair that differs in both case and accent passes neither test above; here the accent
        // is removed first and then the case.
        if (!options_.cap && !options_.acc &&
            classes_.fold(classes_.base(c)) == classes_.fold(classes_.base(x))) {
            return 1;
        }
        return 0;
    }

    // The set at p (on `[`): matched, and the index of the closing `]` or
    // npos when there is none.
    std::pair<bool, std::size_t> set(const std::string& p_text, std::size_t p,
                                     unsigned char x) const {
        // A hyphen right after `[` is read below as a range starting at `[`, which cannot take the
        // hyphen itself, so that case is settled here. Sets compare exact bytes; the options play
        // no part.
        bool matched = at(p_text, p + 1) == '-' && x == '-';
        unsigned char previous = '[';
        for (std::size_t k = p + 1; k < p_text.size(); ++k) {
            unsigned char c = at(p_text, k);
            if (c == ']') return {matched, k};
            // An escaped `]` does not close the set: `[a\]b]` takes a, ] or b.
            if (c == '\\' && previous != '\\') {
                ++k;
                if (k >= p_text.size()) break;
                c = at(p_text, k);
                if (c == x) matched = true;
            } else if (c == '-' && previous != '\\') {
                // The lower end was already compared as a character of its own, so in `[a-c]` the
                // hyphen adds b and c.
                if (x > previous && x <= at(p_text, k + 1)) matched = true;
            } else if (c == x) {
                matched = true;
            }
            previous = c;
        }
        return {true, std::string::npos};
    }

    bool group(const std::string& p_text, std::size_t p, std::size_t a) {
        Split s = split(p_text.substr(p + 1));
        if (s.alternatives.size() > 6) return false;
        // Each alternative is tried together with all that follows the group, so a choice that
        // fits at first can still be dropped later. For `{a|ab}c` and the answer "abc", "ac" fails
        // on its second character and "abc" then matches.
        for (const std::string& alternative : s.alternatives) {
            if (match_here(alternative + s.rest, 0, a)) return true;
        }
        return false;
    }

    bool at_end_of_both(const std::string& p_text, std::size_t p, std::size_t a) {
        while (p < p_text.size()) {
            unsigned char c = at(p_text, p);
            // What is left of the pattern may be passed over only if it can stand for nothing.
            if (blank(c) || c == '*' || c == '&' || c == 2 || (!options_.pun && punct(c))) {
                ++p;
            } else {
                break;
            }
        }
        while (a < a_text_.size() &&
               (blank(at(a_text_, a)) || (!options_.pun && punct(at(a_text_, a))))) {
            ++a;
        }
        if (p < p_text.size() && at(p_text, p) == '{' && a >= a_text_.size()) {
            return group(p_text, p, a);
        }
        return p >= p_text.size() && a >= a_text_.size();
    }

    bool match_here(const std::string& p_text, std::size_t p, std::size_t a) {
        if (!remember_calls_) return match_here_plain(p_text, p, a);
        // Different texts with the same remaining pattern share an entry: in `{a|b}&c` both
        // alternatives reach "c" through the `&`. The values are -1 for not yet known, 0 for no
        // match and 1 for a match.
        std::vector<std::int8_t>& known = remembered_[p_text.substr(std::min(p, p_text.size()))];
        known.resize(a_text_.size() + 2, -1);
        std::size_t at = std::min(a, a_text_.size() + 1);
        // Entries of an unordered map stay where they are while it grows.
        if (known[at] < 0) known[at] = match_here_plain(p_text, p, a) ? 1 : 0;
        return known[at] == 1;
    }

    bool match_here_plain(const std::string& p_text, std::size_t p, std::size_t a) {
        if (--budget_ < 0) throw BudgetExhausted();
        const std::string& a_text = a_text_;
        while (p < p_text.size() && blank(at(p_text, p))) ++p;
        while (a < a_text.size() && blank(at(a_text, a))) ++a;
        // Blanks at the start of both texts were skipped above on every entry, also when a group
        // starts again in mid-word, so `a{b}` accepts "a b".
        while (p < p_text.size() && a < a_text.size()) {
            // Runs of blanks match whatever their lengths, but a blank on one side only goes on to
            // the comparison below.
            if (blank(at(p_text, p)) && blank(at(a_text, a))) {
                while (p < p_text.size() && blank(at(p_text, p))) ++p;
                while (a < a_text.size() && blank(at(a_text, a))) ++a;
                continue;
            }
            bool stepped = false;
            while (!stepped) {
                unsigned char c = at(p_text, p);
                if (c == '{') return group(p_text, p, a);
                if (c == '&') {
                    // The range includes the position after the last character, so `&` may take
                    // nothing or everything, blanks included.
                    for (std::size_t from = a; from <= a_text.size(); ++from) {
                        if (match_here(p_text, p + 1, from)) return true;
                    }
                    return false;
                }
                // At the end of a pattern word, `*` takes the rest of the answer's word without
                // trying shorter pieces. The break returns to the outer loop, which checks both
                // ends again.
                if (c == '*' && (p + 1 >= p_text.size() || blank(at(p_text, p + 1)))) {
                    while (a < a_text.size() && !blank(at(a_text, a))) ++a;
                    ++p;
                    break;
                }
                if (c == '*') {
                    ++p;
                    // Tries the shortest piece first and never crosses a blank. For `a*c` and
                    // "abcc" the rest "c" fails at positions 1 and 2 and matches at 3.
                    for (;;) {
                        if (match_here(p_text, p, a)) return true;
                        if (a >= a_text.size() || blank(at(a_text, a))) return false;
                        ++a;
                    }
                }
                if (c == '^') {
                    ++p;
                    ++a;
                    stepped = true;
                    continue;
                }
                if (c == '[') {
                    auto [matched, close] = set(p_text, p, at(a_text, a));
                    if (!matched) return false;
                    p = close == std::string::npos ? p_text.size() : close + 1;
                    ++a;
                    stepped = true;
                    continue;
                }
                if (c == '\\') {
                    ++p;
                    // An escaped character loses its pattern meaning but still goes through
                    // compare, so the options apply to it.
                    c = at(p_text, p);
                }
                int result = compare(c, at(a_text, a));
                if (result == 0) return false;
                if (result == 1) {
                    // After a lone backslash p is already at the end, and the limit keeps it
                    // there.
                    p = std::min(p + 1, p_text.size());
                    ++a;
                    stepped = true;
                    continue;
                }
                while (p < p_text.size() && punct(at(p_text, p))) ++p;
                while (a < a_text.size() && punct(at(a_text, a))) ++a;
                // At least one side was on punctuation and has moved, so the inner loop cannot
                // stall; it must not go on once either text has ended.
                if (p >= p_text.size() || a >= a_text.size()) return at_end_of_both(p_text, p, a);
            }
        }
        return at_end_of_both(p_text, p, a);
    }

    std::string a_text_;
    player::JudgingOptions options_;
    const player::CharacterClasses& classes_;
    long budget_;
    bool remember_calls_;
    std::unordered_map<std::string, std::vector<std::int8_t>> remembered_;
};

// `pattern_width` counted the plain way.
class Width {
public:
    explicit Width(long budget) : budget_(budget) {}

    int widest(const std::string& text) {
        Split s = split(text);
        int widest_width = 0;
        for (const std::string& alternative : s.alternatives) {
            // For `{ab|c}de` the candidates are "abde" and "cde", so the result is 4.
            widest_width = std::max(widest_width, width(alternative + s.rest));
        }
        return widest_width;
    }

private:
    static bool blank(char c) { return player::is_blank_character(static_cast<unsigned char>(c)); }

    int width(const std::string& text) {
        if (--budget_ < 0) throw BudgetExhausted();
        std::size_t i = 0;
        while (i < text.size() && blank(text[i])) ++i;
        {
            // A separate index looks for `<ENTER>`, blanks allowed inside the brackets, so that if
            // it is not there, counting still starts at the `<`.
            std::size_t k = i;
            if (k < text.size() && text[k] == '<') {
                ++k;
                while (k < text.size() && blank(text[k])) ++k;
                if (text.compare(k, 5, "ENTER") == 0) {
                    k += 5;
                    while (k < text.size() && blank(text[k])) ++k;
                    if (k < text.size() && text[k] == '>') return 0;
                }
            }
        }
        int count = 0;
        while (i < text.size()) {
            char c = text[i];
            if (c == 2 || c == '&' || c == '*') {
                ++i;
            } else if (c == '[') {
                std::size_t close = set_end(text, i);
                // An unclosed set takes the rest of the text, as in Matcher::set, so it adds one
                // and ends the count.
                if (close == std::string::npos) return count + 1;
                // An empty set `[]` adds nothing.
                if (close != i + 1) ++count;
                i = close + 1;
            } else if (c == '\\') {
                if (i + 1 < text.size()) ++count;
                i += 2;
            } else if (c == '{') {
                // widest also measures the text after the group, so nothing is left to count here.
                return count + widest(text.substr(i + 1));
            } else {
                ++count;
                ++i;
            }
        }
        return count;
    }

    // Finds the closing bracket by the same walk as Matcher::set; the two must treat escapes
    // alike, or width and match would disagree on where a set ends.
    static std::size_t set_end(const std::string& text, std::size_t open) {
        char previous = '[';
        for (std::size_t k = open + 1; k < text.size(); ++k) {
            char c = text[k];
            if (c == ']') return k;
            if (c == '\\' && previous != '\\') {
                ++k;
                if (k >= text.size()) break;
                c = text[k];
            }
            previous = c;
        }
        return std::string::npos;
    }

    long budget_;
};

}  // namespace tarvo::testing::reference
