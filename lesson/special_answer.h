#pragma once
// The special answers an author writes in place of a pattern.

#include <string_view>

namespace tarvo::player {

enum class SpecialAnswer { none, enter, pass, plus_key, pass_back, minus_key, give_up };

// The special answer a pattern is once its blanks are removed (exact case).
SpecialAnswer special_answer(std::string_view pattern);

}  // namespace tarvo::player
