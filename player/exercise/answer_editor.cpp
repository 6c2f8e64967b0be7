/*
 * Runs the keyboard loop in which the student writes one answer, and turns each key into a change
 * of the field, a side action such as a popup or scrolling, or a result for the caller. An Editor
 * lives for one answer: its loop places the cursor, waits for a key, clears an old message and
 * passes the key on, with keys that carry no character going to a second handler. The text and
 * index are kept by EditedAnswer, while the Editor draws them. Insert mode and the Cyrillic layer
 * are shared by all editors and outlive them.
 */
#include "player/exercise/answer_editor.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "common/machine/keyboard.h"
#include "common/machine/machine.h"
#include "common/machine/services.h"
#include "lesson/edition.h"
#include "player/base/ui_strings.h"
#include "player/base/ui_text.h"
#include "player/directives/deferral.h"
#include "player/directives/directive_context.h"
#include "player/directives/lesson_settings.h"
#include "player/directives/put_text.h"
#include "player/directives/sound_prompts.h"
#include "player/exercise/answer_field.h"
#include "player/exercise/task_messages.h"
#include "player/screen/popup_viewer.h"
#include "player/screen/text_writer.h"
#include "player/screen/windows.h"

namespace tarvo::player {

namespace {

using machine::KeyWord;

struct EditorModes {
    bool insert = true;
    bool cyrillic = false;
};

// One static state for the whole run, so a mode switched during one answer still holds in the
// next.
EditorModes& modes() {
    static EditorModes state;
    return state;
}

constexpr CursorStyle cursor_style_insert = CursorStyle::block;
constexpr CursorStyle cursor_style_overwrite = CursorStyle::underline;

// Scan codes of the keys the editor acts on.
namespace keys = machine::keys;
constexpr std::uint8_t scan_f1 = machine::key_scan(keys::f1);
constexpr std::uint8_t scan_f2 = machine::key_scan(keys::function_key(2));
constexpr std::uint8_t scan_f6 = machine::key_scan(keys::function_key(6));
constexpr std::uint8_t scan_f7 = machine::key_scan(keys::function_key(7));
constexpr std::uint8_t scan_f9 = machine::key_scan(keys::function_key(9));
constexpr std::uint8_t scan_f10 = machine::key_scan(keys::f10);
constexpr std::uint8_t scan_alt_f1 = machine::key_scan(keys::alt_f1);
constexpr std::uint8_t scan_alt_f10 = machine::key_scan(keys::alt_function_key(10));
constexpr std::uint8_t scan_home = machine::key_scan(keys::home);
constexpr std::uint8_t scan_up = machine::key_scan(keys::up);
constexpr std::uint8_t scan_left = machine::key_scan(keys::left);
constexpr std::uint8_t scan_right = machine::key_scan(keys::right);
constexpr std::uint8_t scan_end = machine::key_scan(keys::end);
constexpr std::uint8_t scan_down = machine::key_scan(keys::down);
constexpr std::uint8_t scan_insert = machine::key_scan(keys::insert);
constexpr std::uint8_t scan_delete = machine::key_scan(keys::del);
constexpr std::uint8_t scan_ctrl_left = machine::key_scan(keys::ctrl_left);
constexpr std::uint8_t scan_ctrl_right = machine::key_scan(keys::ctrl_right);
constexpr std::uint8_t scan_keypad_minus = machine::key_scan(keys::keypad_minus);
constexpr std::uint8_t scan_keypad_plus = machine::key_scan(keys::keypad_plus);

// The Russian edition's Cyrillic layer: each Latin character of the source
// table becomes the screen-font byte at the same place of the target table.
constexpr std::string_view cyrillic_source =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz`~=+\\|[{]}";
// Paired with cyrillic_source by position: B stands at place 1 and becomes 0x95. Both tables must
// keep 62 entries in the same order, because cyrillic_key uses the place found in one as an index
// into the other without a further check.
constexpr std::array<std::uint8_t, 62> cyrillic_target = {
    0x80, 0x95, 0xE0, 0x83, 0x84, 0x94, 0x82, 0x87, 0x88, 0x86, 0x89, 0x8A, 0x8B,
    0x8C, 0x8E, 0x8F, 0x8D, 0x90, 0x91, 0x92, 0x93, 0x81, 0x97, 0x96, 0xE4, 0xEB,  // A-Z
    0x98, 0xAE, 0xE1, 0x9B, 0x9C, 0xAD, 0x9A, 0x9F, 0xA0, 0x9E, 0xA1, 0xA2, 0xA3,
    0xA4, 0xA6, 0xA7, 0xA5, 0xA8, 0xA9, 0xAB, 0xAC, 0x99, 0xB0, 0xAF, 0xE5, 0xEC,  // a-z
    0xE3, 0xE2, 0x9D, 0x85, 0xEA, 0xE9, 0xEE, 0xED, 0xAA, 0xE6,  // ` ~ = + \ | [ { ] }
};

// The Russian edition's built-in composition: all on F1.
constexpr std::array<std::uint8_t, 18> russian_bases = {0x80, 0x84, 0x88, 0x8D, 0x8E, 0x93,
                                                        0xE9, 0x98, 0x9C, 0xA0, 0xA5, 0xA6,
                                                        0xAC, 0xEA, 0xE5, 0xF2, 0x85, 0x9D};
// Entry i is the composed form of russian_bases[i]: 0x80 becomes 0xF1 and 0x88 becomes 0xF3. Two
// bases may share a result, as 0x80 and 0x98 do, so the table cannot be turned round to find the
// base again.
constexpr std::array<std::uint8_t, 18> russian_composed = {0xF1, 0xF2, 0xF3, 0xF8, 0xF4, 0xF5,
                                                           0xF7, 0xF1, 0xF2, 0xF3, 0xF8, 0xF4,
                                                           0xF5, 0xF7, 0xF6, 0xE8, 0xF9, 0xF9};

// Built on the first call and then reused. The two letter strings and the scan codes are filled in
// step, since compose reads all three at the same position.
const CompositionTable& russian_composition() {
    static const CompositionTable table = [] {
        CompositionTable built;
        for (std::size_t i = 0; i < russian_bases.size(); ++i) {
            built.base_letters += static_cast<char>(russian_bases[i]);
            built.composed_letters += static_cast<char>(russian_composed[i]);
            built.scan_codes[i] = scan_f1;
        }
        built.positions = static_cast<int>(russian_bases.size());
        return built;
    }();
    return table;
}

const CompositionTable& active_composition() {
    return is_russian_edition() ? russian_composition() : composition_table();
}

std::string too_long_text() {
    return ui_text(UiText::answer_too_long);
}

std::string time_out_text() {
    return ui_text(UiText::time_expired);
}

// An empty key text gives -1, which no character byte equals, so it can never confirm. The cast to
// an unsigned byte lets letters above 127 compare equal to the key's character.
bool confirms_exit(std::uint8_t character) {
    auto first_of = [](UiText name) {
        const std::string& text = ui_text(name);
        return text.empty() ? -1 : static_cast<std::uint8_t>(text[0]);
    };
    return character == first_of(UiText::exit_confirm_key) ||
           character == first_of(UiText::exit_confirm_key_other);
}

// The whole line is cleared and written again, because only its first half depends on the layer.
// Without a key help line there is nothing to do.
void rewrite_russian_key_help() {
    WindowRecord* line = find_window(WindowKind::key_help_line);
    if (!line) return;
    clear_window(line);
    put_text(line, ui_text(modes().cyrillic ? UiText::key_help_cyrillic_first_half
                                            : UiText::key_help_first_half));
    put_text(line, ui_text(UiText::key_help_second_half));
}

// Waits for the next key. With a time limit the keyboard is polled, so the
// deadline is noticed while the student thinks; false when it passed.
bool next_key(KeyWord& key) {
    // With no deadline the loop is skipped and the read below does the waiting. A key already in
    // the queue also skips it, so that key is still taken even if the time has just run out. When
    // the keyboard reports that no key can come, the loop ends and the read gives whatever it
    // answers then.
    machine::Machine& machine = machine::the_machine();
    while (lesson_deadline() != 0 && machine.keys.empty()) {
        if (lesson_time_expired()) return false;
        machine::present_screen();
        if (!machine.keyboard->wait_for_keys(machine.keys, 100) && machine.keys.empty()) break;
    }
    key = machine::bios_read_key();
    return true;
}

// A keyboard that can never give a key again (a closed terminal) answers
// Esc for ever; the exit question then counts as answered, so the player
// leaves instead of asking again and again.
bool keyboard_gone() {
    // The queue is tested again after the wait because the wait itself may fill it; a key that
    // arrives there means the keyboard still works.
    machine::Machine& machine = machine::the_machine();
    return machine.keys.empty() && !machine.keyboard->wait_for_keys(machine.keys, 0) &&
           machine.keys.empty();
}

// The time-out: the message and the prompt line until the student answers.
void show_time_out() {
    message_until_continued(time_out_text());
}

// The T window's scrolling by the keypad digits (NumLock on).
void scroll_t_window(char digit) {
    WindowRecord* t = find_window(WindowKind::t_window);
    if (!t) return;
    int page = t->inner_height;
    int last_page = t->line_count - page;
    switch (digit) {
        case '1':
            if (t->first_shown < last_page) set_first_shown(t, last_page);
            break;
        case '2':
            if (t->first_shown + page < t->line_count) scroll_forward_one(t);
            break;
        case '3':
            if (t->first_shown < last_page)
                set_first_shown(t, std::min(t->first_shown + page, last_page));
            break;
        case '7':
            if (t->first_shown != 0) set_first_shown(t, 0);
            break;
        case '8':
            if (t->first_shown > 0) scroll_back_one(t);
            break;
        case '9':
            if (t->first_shown >= 1) set_first_shown(t, std::max(t->first_shown - page, 0));
            break;
        default: break;
    }
}

// The digit keys of the top row have scan codes 2 to 4 for 1 to 3 and 8 to 10 for 7 to 9; the same
// characters from another key count as keypad digits. 0, 4, 5 and 6 are left out, so they are
// typed into the answer from either place.
bool is_keypad_digit(KeyWord key) {
    char c = static_cast<char>(machine::key_character(key));
    std::uint8_t scan = machine::key_scan(key);
    bool scroll_digit = c == '1' || c == '2' || c == '3' || c == '7' || c == '8' || c == '9';
    bool top_row = scan == 2 || scan == 3 || scan == 4 || scan == 8 || scan == 9 || scan == 10;
    return scroll_digit && !top_row;
}

class Editor {
public:
    // The anchor column and the row are taken from the window's cursor once, here. Drawing moves
    // that cursor, so they must not be worked out again later.
    Editor(WindowRecord* window, const AnswerField& field)
        : window_(window),
          field_(answer_anchor_col(window, field.options, field.cursor_placed),
                 (field.options & TaskOption::LTOR) != 0, field.limit),
          row_(window ? window->cursor_row : 0) {}

    AnswerEnd run(std::string& answer);

private:
    void place_cursor_at_index() {
        set_cursor(window_, row_, field_.cursor_col());
        place_cursor(window_);
    }

    // Writes the field, blanking what the last drawing covered and this one
    // does not.
    void draw() {
        // The old extent is blanked before the new text is written: when five characters shrink to
        // four, the fifth would otherwise stay on the screen. The extent just drawn is then
        // remembered for the next call.
        set_cursor(window_, row_, drawn_left_);
        write_text(window_, std::string(static_cast<std::size_t>(drawn_length_), ' '));
        set_cursor(window_, row_, field_.left_col());
        write_text(window_, field_.text());
        drawn_left_ = field_.left_col();
        drawn_length_ = field_.length();
    }

    // Used where the editor ends without an answer. The cursor goes back to the anchor, so the
    // window is left as if nothing had been typed.
    void erase_field() {
        field_.clear();
        draw();
        set_cursor(window_, row_, field_.anchor_col());
    }

    bool ask_exit() { return confirm_exit(window_); }

    void toggle_insert() {
        modes().insert = !modes().insert;
        if (window_)
            window_->cursor_style = modes().insert ? cursor_style_insert : cursor_style_overwrite;
    }

    void type(char c) {
        // A refused character leaves the text as it was, so nothing is drawn; the flag makes run
        // take the message away at the next key.
        if (field_.type(c, modes().insert) == EditedAnswer::TypeResult::too_long) {
            message_box(too_long_text());
            message_shown_ = true;
            return;
        }
        draw();
    }

    // 0 while the editor goes on, else its result.
    // None while the answer is still being edited.
    std::optional<AnswerEnd> handle_extended(std::uint8_t scan);
    std::optional<AnswerEnd> handle(KeyWord key, std::string& answer);

    WindowRecord* window_;
    EditedAnswer field_;
    int row_;
    int drawn_left_ = 0;
    int drawn_length_ = 0;
    bool message_shown_ = false;
};

std::optional<AnswerEnd> Editor::handle_extended(std::uint8_t scan) {
    if (scan >= scan_alt_f1 && scan <= scan_alt_f10) {
        // Alt-F1 to Alt-F10 have consecutive scan codes, so the distance gives the number: Alt-F3
        // lies two above Alt-F1 and yields 3.
        int function_key = scan - scan_alt_f1 + 1;
        if (fkey_enabled(function_key))
            popup_with_deferred_text(find_window(help_window(function_key)));
        return std::nullopt;
    }
    switch (scan) {
        // The caller's answer stays empty here, as run emptied it and only Enter fills it.
        case scan_f6: erase_field(); return AnswerEnd::give_up;
        case scan_f7: replay_last_prompt(); break;
        case scan_f9: popup_with_deferred_text(find_window(WindowKind::directions_window)); break;
        case scan_f10:
            scroll_question_window({.before_key = ui_text(UiText::scroll_help_start),
                                    .after_key = ui_text(UiText::scroll_help_end)});
            break;
        case scan_home: field_.home(); break;
        case scan_end: field_.end(); break;
        case scan_left: field_.left(); break;
        case scan_right: field_.right(); break;
        case scan_ctrl_left: field_.word_left(); break;
        case scan_ctrl_right: field_.word_right(); break;
        case scan_up: {
            const std::optional<std::string>& last = last_answer();
            field_.clear();
            draw();
            // Without an earlier answer the field simply ends up empty. Recalling sets the index
            // to 0, so the next character goes before the recalled text, or over its first
            // character in overwrite mode.
            field_.recall(last ? *last : std::string());
            draw();
            break;
        }
        case scan_down:
            field_.clear();
            draw();
            break;
        case scan_insert: toggle_insert(); break;
        case scan_delete:
            field_.delete_at_cursor();
            draw();
            break;
        case scan_f2:
            if (is_russian_edition()) {
                modes().cyrillic = !modes().cyrillic;
                rewrite_russian_key_help();
            }
            break;
        default: break;
    }
    return std::nullopt;
}

std::optional<AnswerEnd> Editor::handle(KeyWord key, std::string& answer) {
    // The layer comes first, so that composing and typing below see the Cyrillic byte. It leaves
    // the keypad's plus and minus alone because their scan codes lie above its range.
    if (is_russian_edition() && modes().cyrillic) key = cyrillic_key(key);
    std::uint8_t character = machine::key_character(key);
    std::uint8_t scan = machine::key_scan(key);
    // Composing is tried before the key's ordinary meaning: in the Russian edition F1 after 0x80
    // turns that letter into 0xF1. If no letter before the cursor fits the key, the key goes on to
    // handle_extended.
    if (character == 0 && field_.compose(scan, active_composition())) {
        draw();
        return std::nullopt;
    }
    if (character == 0) return handle_extended(scan);
    // Both scan code and character must match, so a plus from the top row is typed as text and
    // only the keypad's passes the task on.
    if (scan == scan_keypad_plus && character == '+') {
        erase_field();
        return AnswerEnd::pass_on;
    }
    if (scan == scan_keypad_minus && character == '-') {
        erase_field();
        return AnswerEnd::pass_back;
    }
    // This must stand before the typing case, or the keypad digits would land in the answer
    // instead of scrolling the T window.
    if (is_keypad_digit(key)) {
        scroll_t_window(static_cast<char>(character));
        return std::nullopt;
    }
    switch (character) {
        case '\r':
            // A blank field ends the edit without touching the caller's answer, the last answer or
            // the screen.
            if (!has_non_blank(field_.text())) return AnswerEnd::empty;
            answer = field_.text();
            // The cursor may stand in the middle of the text, so it is moved behind the last
            // character before the line feed is written.
            set_cursor(window_, row_, field_.left_col() + field_.length());
            write_text(window_, "\n");
            // Only the copy kept for the Up key is trimmed; the caller gets the blanks as typed.
            set_last_answer(trim_blanks(answer));
            return AnswerEnd::typed;
        case 27:
            // Esc first stops the sound that plays.
            if (stop_sound()) return std::nullopt;
            // Any reply but a confirmation returns to the same answer, with text and index
            // unchanged.
            if (!ask_exit()) return std::nullopt;
            erase_field();
            return AnswerEnd::quit;
        case '\b':
            field_.backspace();
            draw();
            return std::nullopt;
        case '\t':
        // A line feed would move the writer off the answer's row.
        case '\n': return std::nullopt;
        default: type(static_cast<char>(character)); return std::nullopt;
    }
}

AnswerEnd Editor::run(std::string& answer) {
    answer.clear();
    // Without a window there is nowhere to type, and the caller is told to quit. The checks
    // further down can rely on the window from here on.
    if (!window_) return AnswerEnd::quit;
    if (modes().insert) window_->cursor_style = cursor_style_insert;
    // Nothing is drawn yet: the length starts at 0, so the first draw blanks no columns.
    drawn_left_ = field_.anchor_col();
    bool first_key = true;
    if (std::optional<std::string> notice = take_sound_notice()) {
        message_box(*notice);
        message_shown_ = true;
        first_key = false;
    }
    for (;;) {
        place_cursor_at_index();
        KeyWord key = 0;
        if (!next_key(key)) {
            // The typed text is dropped, since the answer is filled only on Enter.
            show_time_out();
            machine::hide_cursor();
            return AnswerEnd::time_expired;
        }
        // The message line is hidden after a key arrives but before it is handled, so a message
        // caused by this very key stays until the next one. The first key hides it even if this
        // editor has shown nothing, which removes a message left from before.
        if (first_key || message_shown_) {
            hide_message_line();
            first_key = false;
            message_shown_ = false;
        }
        machine::hide_cursor();
        if (std::optional<AnswerEnd> end = handle(key, answer)) return *end;
    }
}

}  // namespace

AnswerEnd edit_answer(WindowRecord* window, std::string& answer, const AnswerField& field) {
    Editor editor(window, field);
    return editor.run(answer);
}

void show_lesson_time_out() {
    show_time_out();
}

bool confirm_exit(WindowRecord* window) {
    WindowRecord* box = find_window(WindowKind::exit_question_box);
    show_window(box);
    machine::ring_bell();
    place_cursor(box);
    // This read waits without looking at the lesson's deadline; a time-out is noticed only when
    // the editor waits for its next key. The cursor goes back to the asking window before the box
    // is hidden.
    KeyWord key = machine::bios_read_key();
    place_cursor(window);
    hide_window(box);
    // The keyboard is tested only when the key did not confirm, so a plain refusal counts as yes
    // only if no further key can come.
    return confirms_exit(machine::key_character(key)) || keyboard_gone();
}

int answer_anchor_col(const WindowRecord* window, TaskOptions options, bool cursor_placed) {
    bool left_to_right = (options & TaskOption::LTOR) != 0;
    if (!left_to_right && !cursor_placed) return rightmost_answer_column;
    return window ? window->cursor_col : 0;
}

bool insert_mode() {
    return modes().insert;
}
void set_insert_mode(bool on) {
    modes().insert = on;
}
bool cyrillic_layer() {
    return modes().cyrillic;
}
void set_cyrillic_layer(bool on) {
    modes().cyrillic = on;
}

std::uint16_t cyrillic_key(std::uint16_t key) {
    std::uint8_t scan = machine::key_scan(key);
    char character = static_cast<char>(machine::key_character(key));
    // Keys from F2 upwards, which include the keypad, keep their meaning, as do keys without a
    // character. A character outside the table, such as a digit, is also returned unchanged; a
    // translated key keeps its scan code.
    if (scan >= scan_f2 || character == 0) return key;
    std::size_t at = cyrillic_source.find(character);
    if (at == std::string_view::npos) return key;
    return machine::make_key(scan, cyrillic_target[at]);
}

}  // namespace tarvo::player
