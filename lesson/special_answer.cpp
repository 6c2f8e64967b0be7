/*
 * Strips the blanks from a pattern and looks up what is left in a fixed table of spellings.
 */
#include "lesson/special_answer.h"

#include <string>

#include "lesson/character_classes.h"

namespace tarvo::player {

namespace {

struct SpecialAnswerText {
    SpecialAnswer kind;
    std::string_view text;
};
// clang-format off
constexpr SpecialAnswerText special_answer_texts[] = {
    {SpecialAnswer::enter, "<ENTER>"},         {SpecialAnswer::pass, "<PASS>"},
    {SpecialAnswer::plus_key, "<+KEY>"},       {SpecialAnswer::pass_back, "<PASSBACK>"},
    {SpecialAnswer::minus_key, "<-KEY>"},      {SpecialAnswer::give_up, "<GIVEUP>"},
};
// clang-format on

}  // namespace

SpecialAnswer special_answer(std::string_view pattern) {
    std::string bare;
    for (char c : pattern) {
        if (!is_blank_character(static_cast<unsigned char>(c))) bare += c;
    }
    for (const SpecialAnswerText& special : special_answer_texts) {
        // The whole text must match, so `<PASSBACK>` is not taken for `<PASS>`, the table's order
        // does not matter, and a pattern with other characters around the spelling gives none.
        if (bare == special.text) return special.kind;
    }
    return SpecialAnswer::none;
}

}  // namespace tarvo::player
