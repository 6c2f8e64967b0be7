/*
 * Fills the praise and censure tables from two text files and hands out single phrases from them.
 * Loading turns the raw bytes into DOS text, cuts it into pieces that fit the line buffer and
 * keeps the usable ones, falling back on a default phrase. Both tables sit in one static object,
 * so a load or reset changes what holders of a table reference see.
 */
#include "player/exercise/phrase_tables.h"

#include <algorithm>

#include "common/machine/dos_files.h"
#include "common/machine/person_text_file.h"
#include "lesson/character_classes.h"

namespace tarvo::player {

namespace {

struct Phrases {
    PhraseTable praise;
    PhraseTable censure;
};

Phrases& phrases() {
    static Phrases state;
    return state;
}

bool all_blank(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return is_blank_character(static_cast<unsigned char>(c)); });
}

// The file's text as DOS text mode reads it: CR LF becomes LF and a Ctrl-Z
// ends the text.
std::string text_mode(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (c == '\x1A') break;
        // Only a CR directly before an LF is dropped; a lone CR stays in the phrase.
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        text += c;
    }
    return text;
}

std::vector<std::string> read_phrase_file(std::string_view dos_path) {
    std::string text;
    if (!machine::read_person_text(dos_path, text)) return {};
    return read_phrases(text);
}

void load_table(PhraseTable& table, std::string_view menu_directory, std::string_view file_name,
                std::string_view default_phrase) {
    std::string in_menu_directory = std::string(menu_directory) + "\\" + std::string(file_name);
    std::string text;
    std::vector<std::string> found;
    if (machine::read_person_text(in_menu_directory, text)) {
        found = read_phrases(text);
    } else {
        // The current directory is tried only when the first file cannot be read. A readable file
        // without usable phrases goes straight to the default.
        found = read_phrase_file(file_name);
    }
    if (found.empty()) found.emplace_back(default_phrase);
    table.phrases = std::move(found);
}

}  // namespace

std::vector<std::string> read_phrases(std::string_view bytes) {
    std::string text = text_mode(bytes);
    std::vector<std::string> kept;
    std::size_t position = 0;
    while (position < text.size() && kept.size() < max_phrases) {
        // One read of the 128-byte line buffer: up to and including the line
        // feed, at most 127 characters.
        std::size_t line_feed = text.find('\n', position);
        std::size_t end = line_feed == std::string::npos ? text.size() : line_feed + 1;
        // A 300-character line gives phrases of 127, 127 and 46 characters, each counting towards
        // the limit.
        end = std::min(end, position + max_phrase_length);
        std::string piece = text.substr(position, end - position);
        position = end;
        if (all_blank(piece)) continue;
        if (!piece.empty() && piece.back() == '\n') piece.pop_back();
        if (std::size_t nul = piece.find('\0'); nul != std::string::npos) piece.resize(nul);
        // Cutting at a NUL can leave nothing, as when the piece begins with one.
        if (piece.empty()) continue;
        kept.push_back(std::move(piece));
    }
    return kept;
}

void load_phrase_tables(std::string_view menu_directory, std::string_view default_praise,
                        std::string_view default_censure) {
    load_table(phrases().praise, menu_directory, "correct", default_praise);
    load_table(phrases().censure, menu_directory, "incorrec", default_censure);
}

const PhraseTable& praise_phrases() {
    return phrases().praise;
}
const PhraseTable& censure_phrases() {
    return phrases().censure;
}

const std::string& choose_phrase(const PhraseTable& table, unsigned random) {
    static const std::string none;
    // The modulo needs a count above zero. With 3 phrases, random 7 picks slot 1. The returned
    // reference points into the table, so it does not outlive the next load or reset.
    if (table.phrases.empty()) return none;
    return table.phrases[random % table.phrases.size()];
}

void reset_phrase_tables() {
    phrases() = Phrases{};
}

}  // namespace tarvo::player
