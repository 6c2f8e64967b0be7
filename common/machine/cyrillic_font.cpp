// The glyphs of the Russian edition's screen font. Its letters sit at the
// bytes the Cyrillic keyboard layer and the letter-case table use; every other
// byte keeps its code page 437 glyph (the box drawing included).
//
// The keyboard layer is phonetic: each Latin key types the Russian letter that
// sounds like it, so the key names the letter at its byte. Where the sound
// leaves a choice, the case and accent tables decide: the stressed vowels
// F1..F9 have the bases а е и о у and the small letters of Y \ Q = (so those
// are ы э я ю), ] and } give small letters only (the signs ь and ъ), and E7/E8
// are the letters Е/е with diaeresis.
#include <array>
#include <cstdint>

#include "common/machine/glyph_tables.h"

namespace tarvo::machine {

namespace {

struct FontLetter {
    std::uint8_t byte;
    char32_t glyph;
};

// Capital and small letter of each key of the layer, in the order of the
// layer's source table (A..Z, then ` ~ = + \ | [ { ] }).
// clang-format off
constexpr FontLetter font_letters[] = {
    {0x80, U'А'}, {0x98, U'а'},  // A
    {0x95, U'Б'}, {0xAE, U'б'},  // B
    {0xE0, U'Ц'}, {0xE1, U'ц'},  // C
    {0x83, U'Д'}, {0x9B, U'д'},  // D
    {0x84, U'Е'}, {0x9C, U'е'},  // E
    {0x94, U'Ф'}, {0xAD, U'ф'},  // F
    {0x82, U'Г'}, {0x9A, U'г'},  // G
    {0x87, U'Х'}, {0x9F, U'х'},  // H
    {0x88, U'И'}, {0xA0, U'и'},  // I
    {0x86, U'Й'}, {0x9E, U'й'},  // J
    {0x89, U'К'}, {0xA1, U'к'},  // K
    {0x8A, U'Л'}, {0xA2, U'л'},  // L
    {0x8B, U'М'}, {0xA3, U'м'},  // M
    {0x8C, U'Н'}, {0xA4, U'н'},  // N
    {0x8E, U'О'}, {0xA6, U'о'},  // O
    {0x8F, U'П'}, {0xA7, U'п'},  // P
    {0x8D, U'Я'}, {0xA5, U'я'},  // Q
    {0x90, U'Р'}, {0xA8, U'р'},  // R
    {0x91, U'С'}, {0xA9, U'с'},  // S
    {0x92, U'Т'}, {0xAB, U'т'},  // T
    {0x93, U'У'}, {0xAC, U'у'},  // U
    {0x81, U'В'}, {0x99, U'в'},  // V
    {0x97, U'Ш'}, {0xB0, U'ш'},  // W
    {0x96, U'Ж'}, {0xAF, U'ж'},  // X
    {0xE4, U'Ы'}, {0xE5, U'ы'},  // Y
    {0xEB, U'З'}, {0xEC, U'з'},  // Z
    {0xE2, U'Ч'}, {0xE3, U'ч'},  // ~ and `
    {0x85, U'Ю'}, {0x9D, U'ю'},  // + and =
    {0xE9, U'Э'}, {0xEA, U'э'},  // | and backslash
    {0xED, U'Щ'}, {0xEE, U'щ'},  // { and [
    {0xEF, U'Ь'}, {0xAA, U'ь'},  // ] (small only)
    {0xF0, U'Ъ'}, {0xE6, U'ъ'},  // } (small only)
    {0xE7, U'Ё'}, {0xE8, U'ё'},  // composed from Е/е
    // The stressed vowels: the letter here, the stress mark drawn over it
    // (cyrillic_font_stresses).
    {0xF1, U'а'}, {0xF2, U'е'}, {0xF3, U'и'}, {0xF4, U'о'}, {0xF5, U'у'},
    {0xF6, U'ы'}, {0xF7, U'э'}, {0xF8, U'я'}, {0xF9, U'ю'},
    // Latin letters with caron, whose base letters are c, s and z.
    {0xFB, U'č'}, {0xFC, U'š'}, {0xFD, U'ž'},
};
// clang-format on

constexpr std::uint8_t first_stressed_vowel = 0xF1;
constexpr std::uint8_t last_stressed_vowel = 0xF9;

}  // namespace

const std::array<char32_t, 256>& cyrillic_font_glyphs() {
    static const std::array<char32_t, 256> glyphs = [] {
        std::array<char32_t, 256> table = cp437_glyphs();
        for (FontLetter letter : font_letters) table[letter.byte] = letter.glyph;
        return table;
    }();
    return glyphs;
}

bool cyrillic_font_stresses(std::uint8_t byte) {
    return byte >= first_stressed_vowel && byte <= last_stressed_vowel;
}

}  // namespace tarvo::machine
