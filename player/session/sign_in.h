#pragma once
// The student's sign-in on the banner screen: the ID typed, looked up in the
// roll book, and asked for again until it is found or left empty.

#include <string>

#include "player/base/session.h"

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

// Signs the student in: the ID typed into `session`, with its roll book
// entry (and the entry's answer logging) once it is found. False when the
// student left the ID empty.
bool sign_in(Session& session);

}  // namespace tarvo::player
