// The directives in the texts the player writes through its scanner.
#include <cctype>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/machine/dos_files.h"
#include "common/machine/sound_decoder.h"
#include "common/machine/speech.h"
#include "lesson/directive_syntax.h"
#include "lesson/panic.h"
#include "lesson/script_lines.h"
#include "lesson/taskbase.h"
#include "tools/lsncheck/script_model.h"

namespace tarvo::tools::lsncheck {

namespace {

// The cast matters: `isalnum` is undefined for negative values, which a plain `char` can hold for
// characters above 127.
bool is_word_character(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// One directive found in a text.
struct Directive {
    // -1 when the keyword matches no directive. Such entries are kept, so that `check_directive`
    // can warn about them.
    int slot = -1;
    std::size_t open = 0;     // its `<`
    std::size_t keyword = 0;  // where its keyword starts
    // `npos` when no `>` follows. `tokens` then stays empty, so test this before reading
    // arguments.
    std::size_t close = std::string::npos;
    std::string word;                 // the letters and digits of its keyword
    std::vector<std::string> tokens;  // its arguments, without empty ones
};

// A run of separators yields no empty tokens, so the index of an argument does not depend on how
// it was spaced.
std::vector<std::string> tokens_of(std::string_view inside) {
    std::vector<std::string> tokens;
    std::string token;
    for (char c : inside) {
        if (player::is_separator(c)) {
            if (!token.empty()) tokens.push_back(std::move(token));
            // A moved-from string has an unspecified value; clearing it gives the next token a
            // known start.
            token.clear();
        } else {
            token += c;
        }
    }
    if (!token.empty()) tokens.push_back(std::move(token));
    return tokens;
}

// The directives of `text` in order, as the scanner meets them: a `\`
// hides the next character, a recognised directive runs to its `>`.
std::vector<Directive> directives_of(std::string_view text) {
    std::vector<Directive> found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') {
            // Steps over the hidden character, so `\<` opens no directive and the second `\` of
            // `\\` hides nothing.
            ++i;
            continue;
        }
        if (text[i] != '<') continue;
        Directive directive;
        directive.open = i;
        directive.keyword = player::keyword_start(text, i);
        directive.slot = player::find_directive_slot(text.substr(directive.keyword));
        // The search starts at the keyword, and the word scan below stops at a `>`, so `end`
        // cannot pass `close` and `close - end` cannot wrap.
        directive.close = text.find('>', directive.keyword);
        std::size_t end = directive.keyword;
        while (end < text.size() && is_word_character(text[end])) ++end;
        directive.word = std::string(text.substr(directive.keyword, end - directive.keyword));
        if (directive.slot >= 0 && directive.close != std::string::npos) {
            // Counted as next_arg counts them: the keyword is the first.
            directive.tokens = tokens_of(text.substr(end, directive.close - end));
            // With the keyword at index 0 the first argument is `tokens[1]`, and a size below 2
            // means there are no arguments. The checks below count on this.
            directive.tokens.insert(directive.tokens.begin(), directive.word);
            // Continues after the `>`, so a `<` among the arguments is not taken for another
            // directive. For an unknown or unclosed one `i` stays at the `<`, and a directive
            // further inside is still found.
            i = directive.close;
        }
        found.push_back(std::move(directive));
    }
    return found;
}

// The characters a text shows, without its markup.
int visible_width(std::string_view text) {
    return static_cast<int>(player::shown_text(text).size());
}

// Inner widths of the windows the texts go to, with their default geometry.
int window_width(const PlacedText& text, const player::TaskRecord* record) {
    switch (text.place) {
        case TextPlace::directions: return 76;
        case TextPlace::question:
            // A text without a task record gets the wider value, as its options are not known.
            return record && (record->options & player::TaskOption::COMP) ? 77 : 78;
        case TextPlace::text:
        case TextPlace::feedback: return 78;
    }
    return 78;
}

// Whether the keyword as written is the one its slot names.
enum class KeywordFit { exact, no_such_window, read_as_other };

// Needs `slot >= 0`, since the slot indexes the keyword table; `check_directive` returns earlier
// for unknown directives.
KeywordFit keyword_fit(const Directive& directive) {
    const std::string& word = directive.word;
    std::string_view keyword = player::directive_keywords[directive.slot];
    if (directive.slot > player::slot::directions && directive.slot < player::slot::d_window) {
        // F1..F10 are found through their first prefix match; the handler
        // reads the number itself.
        int number = word.size() > 1 ? player::leading_number(word.substr(1)) : 0;
        bool digits =
            word.size() > 1 && word.find_first_not_of("0123456789", 1) == std::string::npos;
        if (digits && number >= 1 && number <= 10) return KeywordFit::exact;
        return digits ? KeywordFit::no_such_window : KeywordFit::read_as_other;
    }
    if (word == keyword) return KeywordFit::exact;
    // Full words accepted beside the table's own keywords. Without an entry here a full spelling
    // would be warned about as a misread keyword. Slot 37 is the one `check_directive` hands to
    // `check_import`.
    const std::pair<int, std::string_view> spelt_out[] = {
        {player::slot::directions, "DIRECTIONS"},
        {player::slot::t_window, "TEXT"},
        {player::slot::question, "QUESTION"},
        {37, "IMPORT"},
    };
    for (const auto& [slot, name] : spelt_out) {
        if (directive.slot == slot && word == name) return KeywordFit::exact;
    }
    return KeywordFit::read_as_other;
}

struct Names {
    std::set<std::string> lesson;  // compared exactly
    std::vector<std::string> taskbase;
    // The flag loosens the comparison for taskbase names only: `intro` can match a taskbase's
    // `Intro`, but never a lesson task of that name.
    bool has(const std::string& name, bool ignoring_case_in_taskbases) const {
        if (lesson.count(name)) return true;
        for (const std::string& entry : taskbase) {
            if (ignoring_case_in_taskbases ? player::equals_ignoring_case(entry, name)
                                           : entry == name) {
                return true;
            }
        }
        return false;
    }
};

class TextChecks {
public:
    // Keeps references to all three arguments, so they must outlive the object. The lesson's names
    // are collected here, the taskbases' names in `run`.
    TextChecks(const ScriptModel& model, const LessonPlace& place, Findings& findings)
        : model_(model), place_(place), findings_(findings) {
        for (const CheckedTask& task : model.tasks) names_.lesson.insert(task.name);
    }

    void run() {
        // Comes before the checks because a text may name a task from a taskbase that is glued
        // only further down.
        attach_taskbases();
        for (const PlacedText& text : model_.texts) check(text);
        // The taskbases are attached in the player's own shared state, not in this object; without
        // this they would still be attached after the check. `names_` holds copies and does not
        // depend on them.
        player::detach_taskbases();
    }

private:
    // Joins the name as written, without looking at whether it already carries a directory.
    std::string beside_lesson(const std::string& name) const {
        return place_.directory + "\\" + name;
    }

    // The taskbases the lesson glues, for the task names they hold.
    void attach_taskbases() {
        std::string message;
        // Catches the player's message when a taskbase cannot be attached, so that it can go into
        // the finding.
        player::set_panic_observer([&](std::string_view m) { message = std::string(m); });
        for (const PlacedText& text : model_.texts) {
            for (const Directive& d : directives_of(text.text)) {
                // Goes by the slot, not by the spelling of the keyword. A GLUE without a file name
                // is passed over here because `check_glue` reports it.
                if (d.slot != glue_slot || d.close == std::string::npos || d.tokens.size() < 2) {
                    continue;
                }
                const std::string& file = d.tokens[1];
                // Lower-cased, so that `A.TBK` and `a.tbk` are attached once. The name is entered
                // before the file is tried, so a failing taskbase is reported at its first mention
                // only.
                if (!attached_.insert(player::to_lower(file)).second) continue;
                std::string path = beside_lesson(file);
                if (!machine::file_exists(path)) continue;  // reported with the text
                // Otherwise a message left from an earlier taskbase could be reported for this
                // one.
                message.clear();
                if (!player::attach_taskbase(path)) {
                    findings_.error(text.at, text.offset + static_cast<int>(d.open),
                                    "GLUE " + file + ": " + message);
                }
            }
        }
        // The observer refers to the local `message`, so it has to go before this function
        // returns.
        player::set_panic_observer({});
        for (player::TaskbaseEntry* e = player::taskbase_index(); e; e = e->next) {
            // An entry without a name is kept as an empty string. It matches nothing, because
            // `check_name` skips empty names, but it still tells `check_rand` that a taskbase has
            // entries.
            names_.taskbase.emplace_back(e->name ? e->name : "");
        }
    }

    void check(const PlacedText& text) {
        // Null when the text belongs to no task or its task has no record; `window_width` accepts
        // both.
        const player::TaskRecord* record =
            text.task >= 0 ? model_.tasks[text.task].record : nullptr;
        for (const Directive& d : directives_of(text.text)) check_directive(text, d);
        int width = visible_width(text.text);
        int limit = window_width(text, record);
        // A text exactly as wide as the window passes: with a limit of 78, the warning starts at
        // 79.
        if (width > limit) {
            findings_.warning(text.at, text.offset,
                              "this text is " + std::to_string(width) +
                                  " characters wide and its window shows " + std::to_string(limit) +
                                  ": it wraps");
        }
    }

    // Goes from the general to the particular: hint marker, unknown keyword, missing `>`, misread
    // keyword. The arguments are looked at only once all of these are ruled out, which is why the
    // checks below may index `tokens`.
    void check_directive(const PlacedText& text, const Directive& d) {
        int column = text.offset + static_cast<int>(d.open);
        // Has to come before the test for unknown directives, which could otherwise report the
        // marker. In texts other than feedback the marker gets no special treatment.
        if (text.place == TextPlace::feedback && (d.word == "SPCK" || d.word == "SPELLCHECK")) {
            // The spelling hint's marker, read by the run loop.
            if (place_.edition == player::Edition::russian) {
                findings_.warning(
                    text.at, column,
                    "the Russian edition has no spelling hint: <" + d.word + "> shows nothing");
            }
            return;
        }
        if (d.slot < 0) {
            // A `<` that is never closed, or has no word after it, is taken as an ordinary
            // character and not reported.
            if (d.close != std::string::npos && !d.word.empty()) {
                findings_.warning(text.at, column,
                                  "unknown directive <" + d.word +
                                      ">: the player shows it as it stands (directives are "
                                      "upper case; write \\< for a '<')");
            }
            return;
        }
        std::string_view keyword = player::directive_keywords[d.slot];
        if (d.close == std::string::npos) {
            findings_.error(text.at, column,
                            "the directive <" + d.word +
                                " is not closed with '>' on this line: the player shows it "
                                "as it stands");
            return;
        }
        switch (keyword_fit(d)) {
            case KeywordFit::exact: break;
            case KeywordFit::no_such_window:
                findings_.error(text.at, column,
                                "<" + d.word + ">: there are help windows F1 to F10 only");
                return;
            case KeywordFit::read_as_other:
                // Returns without checking the arguments, since they were probably written for a
                // different directive.
                findings_.warning(text.at, column,
                                  "<" + d.word + "> is read as <" + std::string(keyword) +
                                      "> (keywords are found by their first letters)");
                return;
        }
        switch (d.slot) {
            case 16: check_names(text, column, "ADD", d.tokens, 1, true); break;
            // The only call with `false`: for DEL, names from taskbases have to match in case too.
            case 17: check_names(text, column, "DEL", d.tokens, 1, false); break;
            case 18: check_names(text, column, "INS", d.tokens, 1, true); break;
            case 22: check_rand(text, column, d.tokens); break;
            case glue_slot: check_glue(text, column, d.tokens); break;
            case 37: check_import(text, column, d.tokens); break;
            case player::slot::play: check_play(text, column, d.tokens); break;
            case player::slot::say: check_say(text, column, d.tokens); break;
            case player::slot::speak: check_speak(text, column, d.tokens); break;
            default: break;
        }
    }

    void check_name(const PlacedText& text, int column, const char* directive,
                    const std::string& name, bool ignoring_case) {
        if (name.empty()) return;
        // INS takes `end` in any case as a position and not as a task name. The label passed in
        // decides this, so it is more than text for the message.
        if (std::string_view(directive) == "INS" && player::equals_ignoring_case(name, "end")) {
            return;
        }
        if (names_.has(name, ignoring_case)) return;
        findings_.error(text.at, column,
                        std::string(directive) + ": no task named '" + name +
                            "' in the lesson or its taskbases (names are compared with case)");
    }

    // `first` is the index of the first name in `tokens`; what stands before it is the keyword
    // and, for RAND, its options.
    void check_names(const PlacedText& text, int column, const char* directive,
                     const std::vector<std::string>& tokens, std::size_t first,
                     bool ignoring_case) {
        for (std::size_t i = first; i < tokens.size(); ++i) {
            const std::string& token = tokens[i];
            std::size_t dashes = token.find("--");
            if (dashes == std::string::npos) {
                check_name(text, column, directive, token, ignoring_case);
            } else {
                // A range such as `a--c` has both ends checked, here `a` and `c`, but not the
                // tasks between them or their order. An open end, as in `--c`, gives an empty
                // name, which `check_name` lets pass.
                check_name(text, column, directive, token.substr(0, dashes), ignoring_case);
                check_name(text, column, directive, token.substr(dashes + 2), ignoring_case);
            }
        }
    }

    void check_rand(const PlacedText& text, int column, const std::vector<std::string>& tokens) {
        // Moves past each optional part in turn. For `RAND 3 INS GLUE a b` it steps over the count
        // to 2, over INS to 3 and over GLUE to 4, where the names begin.
        std::size_t at = 1;
        if (at < tokens.size() && std::isdigit(static_cast<unsigned char>(tokens[at][0]))) ++at;
        // INS may have further letters after it, while ADD must match as a whole word.
        bool ins = at < tokens.size() && tokens[at].starts_with("INS");
        bool add = at < tokens.size() && tokens[at] == "ADD";
        if (!ins && !add) {
            findings_.error(text.at, column,
                            "RAND needs INS or ADD (after an optional count): without it the "
                            "player shows it as it stands");
            return;
        }
        ++at;
        if (at < tokens.size() && tokens[at] == "GLUE") {
            // Looks at the names already gathered, so a GLUE anywhere in the lesson counts,
            // provided its taskbase could be attached and has entries.
            if (names_.taskbase.empty()) {
                findings_.warning(text.at, column,
                                  "RAND GLUE draws from the taskbases, and the lesson glues none");
            }
            ++at;
        }
        check_names(text, column, "RAND", tokens, at, true);
    }

    void check_glue(const PlacedText& text, int column, const std::vector<std::string>& tokens) {
        if (tokens.size() < 2) {
            findings_.error(text.at, column, "GLUE needs the file name of a taskbase");
            return;
        }
        // Looks beside the lesson only, the same path that `attach_taskbases` builds, whereas IM
        // and PLAY also try the name as it stands.
        if (!machine::file_exists(beside_lesson(tokens[1]))) {
            findings_.error(text.at, column,
                            "GLUE: no taskbase " + tokens[1] + " beside the lesson");
        }
    }

    void check_import(const PlacedText& text, int column, const std::vector<std::string>& tokens) {
        std::size_t file = 1;
        // The window is optional. If the first argument reads as a window name, the file is
        // expected after it, so a window name alone ends in the error below.
        if (tokens.size() > 1 && (player::parse_window_name(tokens[1]) >= 0 ||
                                  player::names_question_window(tokens[1]))) {
            file = 2;
        }
        if (file >= tokens.size()) {
            findings_.error(text.at, column, "IM needs the name of the file to show");
            return;
        }
        const std::string& name = tokens[file];
        if (!machine::file_exists(name) && !machine::file_exists(beside_lesson(name))) {
            findings_.error(text.at, column, "IM: no file " + name + " beside the lesson");
        }
    }

    void check_play(const PlacedText& text, int column, const std::vector<std::string>& tokens) {
        if (tokens.size() < 2) {
            findings_.error(text.at, column, "PLAY needs the name of a sound file");
            return;
        }
        const std::string& name = tokens[1];
        // The name as written wins over a file of the same name beside the lesson.
        std::string path = machine::file_exists(name) ? name : beside_lesson(name);
        if (!machine::file_exists(path)) {
            findings_.error(text.at, column, "PLAY: no sound file " + name + " beside the lesson");
            return;
        }
        // Decodes the file instead of just finding it, so a sound that exists but cannot be
        // decoded is reported too.
        machine::DecodedSound sound = machine::decode_sound_file(path);
        if (!sound.ok()) findings_.error(text.at, column, "PLAY " + name + ": " + sound.error);
    }

    void check_say(const PlacedText& text, int column, const std::vector<std::string>& tokens) {
        // Three tokens are the least that can work: the keyword, the voice and one word to speak.
        if (tokens.size() < 3) {
            findings_.error(text.at, column,
                            "SAY needs a voice and the text to speak: <SAY fr Bonjour>");
            return;
        }
        if (!machine::speech_voice_exists(tokens[1])) {
            findings_.error(text.at, column,
                            "SAY: the speech synthesizer has no voice '" + tokens[1] + "'");
        }
    }

    void check_speak(const PlacedText& text, int column, const std::vector<std::string>& tokens) {
        // The time limit is optional, so SPEAK alone is correct.
        if (tokens.size() < 2) return;
        const std::string& limit = tokens[1];
        // The whole token must be digits: `30s` is warned about, although a number could be read
        // from its start.
        bool digits = limit.find_first_not_of("0123456789") == std::string::npos;
        int seconds = digits ? player::leading_number(limit) : 0;
        if (!digits || seconds < 1 || seconds > 300) {
            findings_.warning(text.at, column,
                              "SPEAK " + limit +
                                  ": the time limit is a number of seconds from 1 to 300 (the "
                                  "player records at most 30 seconds without one)");
        }
    }

    // Used both for finding the taskbases and in the switch of `check_directive`; the two must
    // agree, or names would be checked against taskbases that were never attached.
    static constexpr int glue_slot = 21;

    const ScriptModel& model_;
    const LessonPlace& place_;
    Findings& findings_;
    Names names_;
    // Lower-cased file names of the taskbases already tried, including those that were missing or
    // failed.
    std::set<std::string> attached_;
};

}  // namespace

// Task records should be filled in before this call, because the COMP option read from them
// decides how wide a question may be.
void check_texts(const ScriptModel& model, const LessonPlace& place, Findings& findings) {
    TextChecks(model, place, findings).run();
}

}  // namespace tarvo::tools::lsncheck
