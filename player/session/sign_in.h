#pragma once
// The student's sign-in on the banner screen: the ID typed, looked up in the
// roll book, and asked for again until it is found or left empty.

#include <optional>
#include <string>

#include "player/recorder/session_record.h"

namespace tarvo::player {

struct WindowRecord;

inline constexpr int student_id_limit = 50;

// The row and column where the ID prompt ends.
int id_prompt_row();
inline constexpr int id_prompt_column = 38;

// The banner window with its text, shown, the cursor after the prompt.
WindowRecord* show_banner();

// The ID entry field: keys until Enter, echoed into `window`; at most
// `limit` characters, a bell for one more.
std::string read_id(int limit, WindowRecord* window);

// The student signed in: the ID typed and its roll book entry.
struct SignedIn {
    std::string student_id;
    RollBookEntry entry;
};

// Signs the student in: the student, whose id, name and lesson database (and
// answer logging) the session state also shows; none when the student left
// the ID empty.
std::optional<SignedIn> sign_in();

}  // namespace tarvo::player
