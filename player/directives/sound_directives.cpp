// PLAY, SAY and SPEAK: the lesson's sound. PLAY and SAY start a prompt and
// return at once, so the student may read and type while it plays; SPEAK
// makes the current task a speaking task. In a hidden author window they
// wait for the window to be shown, as BEEP and DELAY do.
#include <string>

#include "player/directives/arguments.h"
#include "player/directives/author_windows.h"
#include "player/directives/directive_handlers.h"
#include "player/directives/directive_state.h"
#include "player/directives/sound_prompts.h"
#include "player/screen/window_record.h"

namespace tarvo::player {

namespace {

// A speaking task without a time limit of its own records at most this long.
constexpr int default_speaking_seconds = 30;
constexpr int longest_speaking_seconds = 300;

// The text after the voice to the directive's `>`, blanks around it
// removed.
std::string rest_of_directive(std::string_view keyword) {
    std::size_t end = keyword.find('>');
    std::string_view rest = keyword.substr(0, end);
    std::size_t word_end = rest.find_first_of(" \t,;:");
    if (word_end == std::string_view::npos) return {};
    rest.remove_prefix(word_end + 1);
    // The voice.
    while (!rest.empty() && is_blank(rest.front())) rest.remove_prefix(1);
    std::size_t voice_end = rest.find_first_of(" \t,;:");
    if (voice_end == std::string_view::npos) return {};
    rest.remove_prefix(voice_end + 1);
    while (!rest.empty() && is_blank(rest.front())) rest.remove_prefix(1);
    while (!rest.empty() && is_blank(rest.back())) rest.remove_suffix(1);
    return std::string(rest);
}

void play_or_note(const machine::DecodedSound& sound) {
    if (sound.ok()) {
        play_prompt(sound.clip);
    } else {
        note_sound_problem(sound.error);
    }
}

}  // namespace

DirectiveResult handle_play(WindowRecord*& current, ArgumentScanner& args) {
    if (defer_in_hidden_window(current)) return DirectiveResult::defer;
    args.first();
    std::string file = args.next();
    if (file.empty()) return DirectiveResult::not_handled;
    play_or_note(load_sound_prompt(file));
    return DirectiveResult::handled;
}

DirectiveResult handle_say(WindowRecord*& current, ArgumentScanner& args) {
    if (defer_in_hidden_window(current)) return DirectiveResult::defer;
    args.first();
    std::string voice = args.next();
    std::string text = rest_of_directive(args.text());
    if (voice.empty() || text.empty()) return DirectiveResult::not_handled;
    play_or_note(speak_prompt(voice, text));
    return DirectiveResult::handled;
}

DirectiveResult handle_speak(WindowRecord*&, ArgumentScanner& args) {
    args.first();
    std::string token = args.next();
    int seconds = default_speaking_seconds;
    if (!token.empty() && is_digit(token[0])) seconds = leading_number(token);
    if (seconds < 1) seconds = 1;
    if (seconds > longest_speaking_seconds) seconds = longest_speaking_seconds;
    set_speaking_limit_ms(static_cast<std::uint32_t>(seconds) * 1000u);
    return DirectiveResult::handled;
}

}  // namespace tarvo::player
