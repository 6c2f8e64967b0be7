/*
 * Recognises a pattern that consists of one key name and nothing else, by dropping its blanks and
 * looking the remainder up in a fixed table.
 */
#include "lesson/key_answer.h"

#include <string>

#include "lesson/character_classes.h"

namespace tarvo::player {

namespace {

struct KeyAnswerText {
    KeyAnswer kind;
    std::string_view text;
};
// clang-format off
constexpr KeyAnswerText key_answer_texts[] = {
    {KeyAnswer::enter, "<ENTER>"},         {KeyAnswer::pass, "<PASS>"},
    {KeyAnswer::plus_key, "<+KEY>"},       {KeyAnswer::pass_back, "<PASSBACK>"},
    {KeyAnswer::minus_key, "<-KEY>"},      {KeyAnswer::give_up, "<GIVEUP>"},
};
// clang-format on

}  // namespace

KeyAnswer key_answer(std::string_view pattern) {
    std::string bare;
    for (char c : pattern) {
        // Blanks inside the brackets go too, so "< PASS >" gives pass, while "<pass>" or "<PASS>x"
        // gives none.
        if (!is_blank_character(static_cast<unsigned char>(c))) bare += c;
    }
    for (const KeyAnswerText& entry : key_answer_texts) {
        if (bare == entry.text) return entry.kind;
    }
    return KeyAnswer::none;
}

}  // namespace tarvo::player
