/*
 * Compares and checks DOS names as text alone, without touching the disk. Case folding covers
 * ASCII letters only, and both equality and the wildcard match rest on it. A pattern match splits
 * name and pattern at their last dots, then matches bases and extensions separately, so both
 * halves must succeed. Path splitting and the name parts return views into the caller's text,
 * which must outlive them.
 */
#include "common/machine/dos_names.h"

namespace tarvo::machine {

namespace {

constexpr std::string_view forbidden_in_names = "\"*:<>?|";

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

struct NameParts {
    std::string_view base;
    std::string_view extension;
};

NameParts split_at_last_dot(std::string_view name) {
    if (name == "." || name == "..") return {name, {}};
    auto dot = name.rfind('.');
    if (dot == std::string_view::npos) return {name, {}};
    // "a.b.c" gives "a.b" and "c"; "abc." gives the same parts as "abc", so the two match alike.
    return {name.substr(0, dot), name.substr(dot + 1)};
}

// Matches one part; `*` and `?` as described in the header.
bool matches_part(std::string_view name, std::string_view pattern) {
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t star = std::string_view::npos;
    std::size_t star_name = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            star_name = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || to_upper_ascii(pattern[p]) == to_upper_ascii(name[n]))) {
            ++n;
            ++p;
        } else if (star != std::string_view::npos) {
            // On a mismatch the latest `*` takes one more character and matching resumes behind
            // it: for "aab" against "*ab", the `b` fails on the second `a`, so the star takes the
            // first.
            p = star + 1;
            n = ++star_name;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && (pattern[p] == '*' || pattern[p] == '?')) ++p;
    return p == pattern.size();
}

}  // namespace

char to_upper_ascii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string to_upper_ascii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = to_upper_ascii(c);
    return upper;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (to_upper_ascii(a[i]) != to_upper_ascii(b[i])) return false;
    }
    return true;
}

bool is_valid_dos_name(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8
        // names would be refused.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
        if (forbidden_in_names.find(c) != std::string_view::npos) return false;
    }
    return true;
}

std::vector<std::string_view> split_dos_path(std::string_view path) {
    std::vector<std::string_view> names;
    std::size_t start = 0;
    // Runs one past the last character so that the end of the path closes the final name.
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || is_separator(path[i])) {
            if (i > start) names.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    return names;
}

bool matches_dos_pattern(std::string_view name, std::string_view pattern) {
    NameParts name_parts = split_at_last_dot(name);
    NameParts pattern_parts = split_at_last_dot(pattern);
    return matches_part(name_parts.base, pattern_parts.base) &&
           matches_part(name_parts.extension, pattern_parts.extension);
}

}  // namespace tarvo::machine
