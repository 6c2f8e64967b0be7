// TYP, DELAY and BEEP: the timing of the presentation. In a hidden author
// window they wait for the window to be shown (the rest of the text is
// stored and runs then).
#include <string>

#include "common/machine/machine.h"
#include "player/directives/arguments.h"
#include "player/directives/author_windows.h"
#include "player/directives/directive_handlers.h"
#include "player/directives/pause.h"
#include "player/directives/sound_prompts.h"
#include "player/directives/t_window_layout.h"
#include "player/directives/window_argument.h"
#include "player/screen/window_record.h"

namespace tarvo::player {

namespace {

OutputState& output() {
    return directive_state().output;
}

struct DelayTime {
    int seconds = 0;
    int hundredths = 0;
};

// Seconds with an optional fraction: one digit after the point is tenths,
// two are hundredths, any other number of digits counts nothing.
DelayTime read_delay_time(std::string_view token) {
    DelayTime time;
    std::size_t point = token.find('.');
    if (point == std::string_view::npos) {
        time.seconds = leading_number(token);
        return time;
    }
    time.seconds = leading_number(token.substr(0, point));
    std::string_view fraction = token.substr(point + 1);
    if (fraction.size() == 1) time.hundredths = leading_number(fraction) * 10;
    if (fraction.size() == 2) time.hundredths = leading_number(fraction);
    return time;
}

}  // namespace

DirectiveResult handle_typ(WindowRecord*& current, ArgumentScanner& args) {
    WindowArgument target =
        read_window_argument(current, args, QuestionForm::first_letter, NamedWindow::create);
    if (!target.usable || !target.window) return DirectiveResult::not_handled;
    WindowRecord* window = target.window;
    std::uint16_t bit = window_bit(window);
    if (target.next.starts_with("OFF")) {
        output().typewriter_mask &= static_cast<std::uint16_t>(~bit);
        return DirectiveResult::handled;
    }
    output().typewriter_mask |= bit;
    if (defer_in_hidden_window(window) && window == current) return DirectiveResult::defer;
    return DirectiveResult::handled;
}

DirectiveResult handle_delay(WindowRecord*& current, ArgumentScanner& args) {
    if (defer_in_hidden_window(current)) return DirectiveResult::defer;
    args.first();
    std::string token = args.next();
    bool& enabled = directive_state().windows.delays_enabled;
    if (token == "OFF") {
        enabled = false;
    } else if (token == "ON") {
        enabled = true;
    } else if (token == "END") {
        // Until the sound that plays has ended.
        if (enabled) wait_for_sound_end();
    } else if (enabled) {
        DelayTime time = read_delay_time(token);
        WindowRecord* text_window = t_window();
        if (text_window && text_window->has_content) layout_t_window();
        pause_for(time.seconds, time.hundredths);
    }
    return DirectiveResult::handled;
}

DirectiveResult handle_beep(WindowRecord*& current, ArgumentScanner& args) {
    if (defer_in_hidden_window(current)) return DirectiveResult::defer;
    args.first();
    std::string token = args.next();
    int count = 1;
    if (!token.empty() && is_digit(token[0])) {
        int asked = leading_number(token);
        if (asked >= 2 && asked <= 10) count = asked;
    }
    for (int i = 0; i < count; ++i) machine::ring_bell();
    return DirectiveResult::handled;
}

}  // namespace tarvo::player
