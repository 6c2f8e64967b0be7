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

WindowArgument read_window_argument(WindowRecord* current, std::string_view keyword,
                                    QuestionForm question, NamedWindow named) {
    WindowArgument argument;
    next_arg(keyword);
    std::string token = next_arg();
    const bool importing = directive_state().output.import_active;

    int index = parse_window_name(token);
    if (index >= 0) {
        argument.named = true;
        if (importing) {
            argument.usable = false;
            return argument;
        }
        argument.window =
            named == NamedWindow::create ? author_window_or_create(index) : author_window(index);
        if (named == NamedWindow::create && !argument.window) argument.usable = false;
        argument.next = next_arg();
        return argument;
    }
    if (names_question(token, question)) {
        argument.named = true;
        if (importing) {
            argument.usable = false;
            return argument;
        }
        argument.window = question_window();
        argument.next = next_arg();
        return argument;
    }
    argument.window = current;
    argument.next = std::move(token);
    return argument;
}

}  // namespace tarvo::player
