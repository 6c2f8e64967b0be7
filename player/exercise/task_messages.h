#pragma once
// Short messages on the message line: the run loop's refusals, and the
// praise and censure phrases after a judged answer.

#include <string_view>

#include "player/base/session.h"

namespace tarvo::player {

enum class TaskMessage {
    praise,
    censure,
    cannot_pass,
    too_early,
    already_given,
    cannot_give_up,
    attempt_limit,
};

// Shows `message` on the message line.
void task_message(TaskMessage message);
// Loads the lesson's praise and censure phrases, from the session's menu
// directory first.
void load_lesson_phrases(const Session& session);

// The message line (window 18) fitted round `text`, centred on row 23 and
// shown until the answer editor's next key. The text may hold directives.
void message_box(std::string_view text);
void hide_message_line();
// `text` on the message line with the prompt line below it, until the
// student presses Space, Enter or Esc.
void message_until_continued(std::string_view text);

}  // namespace tarvo::player
