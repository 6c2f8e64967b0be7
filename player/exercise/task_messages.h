#pragma once
// Short messages on the message line: the run loop's refusals, and the
// praise and censure phrases after a judged answer.

#include <string_view>

namespace tarvo::player {

enum TaskMessageCode {
    MsgPraise = 1,
    MsgCensure = 0,
    MsgLoadPhrases = -1,
    MsgCannotPass = -2,
    MsgTooEarly = -4,
    MsgAlreadyGiven = -8,
    MsgCannotGiveUp = -10,
    MsgLimit = -11,
};

// Shows the message of `code` on the message line; MsgLoadPhrases loads the
// lesson's phrase tables instead; any other code shows nothing.
void task_message(int code);

// The message line (window 18) fitted round `text`, centred on row 23 and
// shown until the answer editor's next key. The text may hold directives.
void message_box(std::string_view text);
void hide_message_line();

}  // namespace tarvo::player
