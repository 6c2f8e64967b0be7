#pragma once
// The key answers an author writes in place of a pattern: an answer line
// that stands for a key (Enter, pass, give up, the + and - keys).

#include <string_view>

namespace tarvo::player {

enum class KeyAnswer { none, enter, pass, plus_key, pass_back, minus_key, give_up };

// The key answer a pattern is once its blanks are removed (exact case).
KeyAnswer key_answer(std::string_view pattern);

}  // namespace tarvo::player
