/*
 * Separates an optional leading window name from the rest of a directive's arguments. A token that
 * names no window is handed back as `next` with the current window, so the caller reads on as if
 * nothing had been taken.
 */
#include "player/directives/window_argument.h"

#include "player/directives/arguments.h"
#include "player/directives/author_windows.h"

namespace tarvo::player {

namespace {

bool names_question(std::string_view token, QuestionForm form) {
    if (form == QuestionForm::first_letter) {
        return !token.empty() && (token[0] == 'q' || token[0] == 'Q');
    }
    return names_question_window(token);
}

}  // namespace

WindowArgument read_window_argument(WindowRecord* current, ArgumentScanner& args,
                                    QuestionForm question, NamedWindow named) {
    WindowArgument argument;
    args.first();
    std::string token = args.next();

    int index = parse_window_name(token);
    const bool names_the_question = index < 0 && names_question(token, question);
    if (index < 0 && !names_the_question) {
        argument.window = current;
        argument.next = std::move(token);
        return argument;
    }
    argument.named = true;
    // This comes before the lookup, so no window is created during an import, and `next` stays
    // empty.
    if (directive_state().output.import_active) {
        argument.usable = false;
        return argument;
    }
    if (names_the_question) {
        argument.window = question_window();
    } else if (named == NamedWindow::create) {
        argument.window = author_window_or_create(index);
        argument.usable = argument.window != nullptr;
    } else {
        // A missing window leaves `usable` true with a null `window`, so callers have to test
        // both.
        argument.window = author_window(index);
    }
    argument.next = args.next();
    return argument;
}

}  // namespace tarvo::player
