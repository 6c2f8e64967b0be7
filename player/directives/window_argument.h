#pragma once
// The optional window a directive names in its first argument: an author
// window by name, the question window, or else the current window (and the
// token is the directive's next argument).

#include <string>
#include <string_view>

#include "player/directives/arguments.h"

namespace tarvo::player {

struct WindowRecord;

enum class QuestionForm {
    first_letter,  // BLA, CLE, TYP: any token beginning with q or Q
    whole_word,    // CUR, TOP, IM: exactly q or question
};

enum class NamedWindow { create, existing_only };

struct WindowArgument {
    // False when the directive must answer not_handled: a window was named
    // while a file is imported, or could not be created.
    bool usable = true;
    // The target; none when a named window does not exist (existing_only).
    WindowRecord* window = nullptr;
    bool named = false;
    // The argument after the window.
    std::string next;
};

// Reads the first argument after the keyword.
WindowArgument read_window_argument(WindowRecord* current, ArgumentScanner& args,
                                    QuestionForm question, NamedWindow named);

}  // namespace tarvo::player
