#include "common/machine/screen_font.h"

#include <bitset>
#include <charconv>
#include <optional>

#include "common/machine/utf8.h"

namespace tarvo::machine {

namespace {

// More than a letter and a few marks over it is no glyph.
constexpr int max_code_points_per_byte = 4;

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// Takes the next blank-separated word off the front of `text`.
std::string_view next_word(std::string_view& text) {
    text = trim(text);
    std::size_t end = text.find_first_of(" \t");
    std::string_view word = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end);
    return word;
}

std::optional<unsigned> hex_number(std::string_view digits) {
    unsigned value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
        return std::nullopt;
    }
    return value;
}

// A character the terminal may be sent as it is: no control character (C0,
// DEL, C1), which would steer the terminal instead of showing a glyph, and no
// surrogate or value beyond Unicode.
bool showable(unsigned code_point) {
    if (code_point < 0x20 || (code_point >= 0x7F && code_point < 0xA0)) return false;
    if (code_point >= 0xD800 && code_point <= 0xDFFF) return false;
    return code_point <= 0x10FFFF;
}

// "U+0410" and the like.
std::optional<unsigned> code_point_word(std::string_view word) {
    if (word.size() < 3 || (word[0] != 'U' && word[0] != 'u') || word[1] != '+')
        return std::nullopt;
    std::optional<unsigned> value = hex_number(word.substr(2));
    if (!value || word.size() > 8 || !showable(*value)) return std::nullopt;
    return value;
}

// One glyph line: the byte in two hexadecimal digits, then the code points of
// its glyph; a semicolon starts a remark (usually the glyph itself).
bool read_glyph_line(std::string_view line, ScreenFont& font, std::bitset<256>& seen) {
    line = line.substr(0, line.find(';'));
    std::string_view byte_word = next_word(line);
    std::optional<unsigned> byte = hex_number(byte_word);
    if (byte_word.size() != 2 || !byte || seen[*byte]) return false;
    std::string text;
    int count = 0;
    for (std::string_view word = next_word(line); !word.empty(); word = next_word(line)) {
        std::optional<unsigned> code_point = code_point_word(word);
        if (!code_point || ++count > max_code_points_per_byte) return false;
        append_utf8(text, static_cast<char32_t>(*code_point));
    }
    if (count == 0) return false;
    seen[*byte] = true;
    font.glyph_text[*byte] = std::move(text);
    return true;
}

}  // namespace

std::shared_ptr<const ScreenFont> parse_screen_font(std::string_view text) {
    if (text.size() > max_font_file_size) return nullptr;
    auto font = std::make_shared<ScreenFont>();
    std::bitset<256> seen;
    bool first = true;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (first) {
            if (line != font_file_first_line) return nullptr;
            first = false;
            continue;
        }
        if (line.empty() || line.front() == ';') continue;
        if (!read_glyph_line(line, *font, seen)) return nullptr;
    }
    if (!seen.all()) return nullptr;
    return font;
}

}  // namespace tarvo::machine
