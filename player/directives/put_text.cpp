/*
 * Turns lesson text with embedded directives into window output. put_text settles the current
 * window, resets the attributes and hands a copy of the text to a Scanner. The Scanner gathers
 * plain characters in a pending run and flushes it before an attribute change or a directive acts,
 * so output keeps the order of the text. A handler may switch the current window or ask for
 * deferral, and scanning then goes on with whatever defer_text hands back.
 */
#include "player/directives/put_text.h"

#include <string>
#include <utility>

#include "player/directives/arguments.h"
#include "player/directives/attribute_toggles.h"
#include "player/directives/deferral.h"
#include "player/directives/directive_state.h"
#include "player/directives/directive_table.h"
#include "player/directives/lesson_settings.h"
#include "player/directives/pause.h"
#include "player/screen/text_writer.h"
#include "player/screen/windows.h"

namespace tarvo::player {

namespace {

// ESC [ 0 m: every text for an author window starts in the normal attribute.
constexpr std::string_view attribute_reset = "\x1b[0m";
constexpr char escape = 27;

OutputState& output() {
    return directive_state().output;
}

bool shows_something(char c) {
    // The cast keeps characters above 127 from turning negative where char is signed and so
    // counting as blank.
    return static_cast<unsigned char>(c) > ' ';
}

bool typewriter_on(const WindowRecord* window) {
    return window && window->shown && (output().typewriter_mask & window_bit(window)) != 0;
}

// The caller passes the bit because the Scanner keeps it between directives and renews it only
// when a handler reports a switch.
bool deferring(const WindowRecord* window, std::uint16_t bit) {
    const OutputState& state = output();
    return window && !window->shown && (bit & (state.typewriter_mask | state.deferred_mask)) != 0;
}

// One character at a time, each followed by the typewriter pause. An escape
// sequence goes in one piece, so the writer still sees it whole.
bool type_out(WindowRecord* window, std::string_view text) {
    const int pause = typewriter_pause_hundredths();
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t length = 1;
        if (text[at] == escape) {
            // For ESC [ 0 m at position 0 the final letter is at 3, so the piece is 4 long. A
            // sequence with no letter takes the rest of the text.
            std::size_t final_letter =
                text.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", at + 1);
            length = (final_letter == std::string_view::npos ? text.size() : final_letter + 1) - at;
        }
        if (!write_text(window, text.substr(at, length))) return false;
        pause_for(0, pause);
        at += length;
    }
    return true;
}

bool write_out(WindowRecord* window, std::string_view text) {
    // A flush with nothing pending succeeds here without touching the window.
    if (text.empty()) return true;
    if (typewriter_on(window)) return type_out(window, text);
    return write_text(window, text) != 0;
}

class Scanner {
public:
    explicit Scanner(std::string text) : text_(std::move(text)) {}
    int run();

private:
    bool flush() {
        // The run goes to whichever window is current now, so it must be flushed before a handler
        // can switch windows.
        bool written = write_out(output().current_window, pending_);
        pending_.clear();
        return written;
    }
    void collect(char c) {
        pending_ += c;
        if (shows_something(c)) output().current_window->has_content = true;
    }
    // At a `<`: false when put_text must fail; `finished` when nothing is left to scan.
    bool dispatch(bool& finished);

    std::string text_;
    std::size_t at_ = 0;
    std::string pending_;
    // Read at construction, so put_text must set the current window before it builds the Scanner.
    std::uint16_t bit_ = window_bit(output().current_window);
};

int Scanner::run() {
    // A reference to the shared pointer, so a switch made by a handler is seen by the next flush
    // without further work.
    WindowRecord*& current = output().current_window;
    if (deferring(current, bit_)) {
        DeferralOutcome outcome = defer_text(current, text_);
        if (!outcome.ok) return 0;
        if (!outcome.remainder) return 1;
        text_ = std::move(*outcome.remainder);
    }
    while (at_ < text_.size()) {
        char c = text_[at_];
        if (auto toggle = toggle_for_code(static_cast<unsigned char>(c))) {
            // What has been gathered so far must go out before the attribute changes.
            if (!flush()) return 0;
            flip_attribute(current, *toggle);
            ++at_;
        } else if (c == '\\') {
            if (at_ + 1 < text_.size()) collect(text_[at_ + 1]);
            // After a lone `\` at the end this steps one past the size, which the loop condition
            // tolerates.
            at_ += 2;
        } else if (c == '<') {
            if (!flush()) return 0;
            bool finished = false;
            if (!dispatch(finished)) return 0;
            if (finished) break;
        } else {
            collect(c);
            ++at_;
        }
    }
    return flush() ? 1 : 0;
}

bool Scanner::dispatch(bool& finished) {
    WindowRecord*& current = output().current_window;
    std::size_t keyword = keyword_start(text_, at_);

    const std::string_view rest = std::string_view(text_).substr(keyword);
    const int found = find_directive_slot(rest);
    DirectiveResult result = DirectiveResult::not_handled;
    // The slot indexes the table only after this check has accepted it.
    if (directive_allowed(found, current)) {
        ArgumentScanner args(rest);
        result = directive_table()[found].handler(current, args);
    }
    // Reading the flag also clears it, so one failed write isn't reported again by a later
    // directive.
    if (std::exchange(output().directive_write_failed, false)) return false;
    if (result == DirectiveResult::not_handled || !current) {
        // Just the `<` is consumed. The keyword and its `>` are then scanned as ordinary text, so
        // an unknown `<foo>` appears whole.
        pending_ += '<';  // the directive is shown literally from here
        ++at_;
        return true;
    }

    // A handled directive is skipped through its `>`; without one, the rest of the text counts as
    // part of it.
    std::size_t close = text_.find('>', keyword);
    std::size_t after = close == std::string::npos ? text_.size() : close + 1;
    if (result == DirectiveResult::switched) bit_ = window_bit(current);

    bool defer_now = result == DirectiveResult::defer ? !current->shown : deferring(current, bit_);
    if (!defer_now) {
        at_ = after;
        return true;
    }
    // A directive that asked to wait is stored from its own `<`, so that it runs on replay. One
    // that has already acted is left out, and only the text behind it is stored.
    std::size_t from = result == DirectiveResult::defer ? at_ : after;
    DeferralOutcome outcome = defer_text(current, std::string_view(text_).substr(from));
    if (!outcome.ok) return false;
    if (!outcome.remainder) {
        finished = true;
        return true;
    }
    // This replaces the string that `rest` points into, so `rest` must not be used from here on,
    // and scanning restarts at 0.
    text_ = std::move(*outcome.remainder);
    at_ = 0;
    return true;
}

}  // namespace

bool put_text(WindowRecord* window, std::string_view text) {
    OutputState& state = output();
    if (window) {
        state.current_window = window;
    } else if (!window_exists(state.current_window)) {
        // The window the earlier output went to was destroyed since.
        state.current_window = nullptr;
    }
    WindowRecord* current = state.current_window;
    if (!current) return false;
    if (is_author_window(*current) && !write_text(current, attribute_reset)) return false;
    // The toggles flip these flags, so each text must start with them off to match the normal
    // attribute.
    state.bold = state.underline = state.reverse = state.blink = false;

    std::size_t end = text.find('\0');
    return Scanner(std::string(text.substr(0, end))).run();
}

bool put_fixed_text(WindowRecord* window, std::string_view text) {
    WindowRecord* lesson_output = current_window();
    bool written = put_text(window, text);
    // Restored after a failed write as well. Should that window have been destroyed meanwhile,
    // put_text notices when it is next called without a window.
    set_current_window(lesson_output);
    return written;
}

bool put_plain(WindowRecord* window, std::string_view text) {
    if (!window) return false;
    if (!write_out(window, text)) return false;
    for (char c : text) {
        // One visible character is enough. Text of blanks alone leaves the flag as it was.
        if (shows_something(c)) {
            window->has_content = true;
            break;
        }
    }
    return true;
}

WindowRecord* current_window() {
    return output().current_window;
}
void set_current_window(WindowRecord* window) {
    output().current_window = window;
}

}  // namespace tarvo::player
