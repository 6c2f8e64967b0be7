#include "player/directives/directive_table.h"

#include "player/directives/directive_handlers.h"
#include "player/screen/window_record.h"

namespace tarvo::player {

namespace {

constexpr DirectiveTable make_table() {
    DirectiveTable table{{
        {"UNG", handle_ung},          // 0
        {"BO", handle_bo},            // 1
        {"UL", handle_ul},            // 2
        {"UN", handle_ul},            // 3
        {"RE", handle_re},            // 4
        {"RV", handle_re},            // 5
        {"FL", handle_fl},            // 6
        {"NAME", handle_name},        // 7
        {"BEEP", handle_beep},        // 8
        {"N", handle_n},              // 9
        {"DELAY", handle_delay},      // 10
        {"BLA", handle_bla},          // 11
        {"CLE", handle_cle},          // 12
        {"SIZE", handle_size},        // 13
        {"POP", handle_pop},          // 14
        {"TOP", handle_top},          // 15
        {"ADD", handle_add},          // 16
        {"DEL", handle_del},          // 17
        {"INS", handle_ins},          // 18
        {"TYP", handle_typ},          // 19
        {"M", handle_m},              // 20
        {"GLUE", handle_glue},        // 21
        {"RAND", handle_rand},        // 22
        {"DIR", handle_window_name},  // 23  directions window
        {"F1", handle_window_name},   // 24  help windows F1..F10
        {"F2", handle_window_name},   // 25
        {"F3", handle_window_name},   // 26
        {"F4", handle_window_name},   // 27
        {"F5", handle_window_name},   // 28
        {"F6", handle_window_name},   // 29
        {"F7", handle_window_name},   // 30
        {"F8", handle_window_name},   // 31
        {"F9", handle_window_name},   // 32
        {"F10", handle_window_name},  // 33
        {"D", handle_d},              // 34  D window
        {"T", handle_t},              // 35  T window
        {"Q", handle_q},              // 36  question window
        {"IM", handle_im},            // 37
        {"CUR", handle_cur},          // 38
        {"CE", handle_ce},            // 39
        {"SET", handle_set},          // 40
        {"FILL", handle_fill},        // 41
        {"LAST", handle_last},        // 42
        {"COR", handle_cor},          // 43
        {"EXEC", handle_exec},        // 44
        {"E", handle_exec},           // 45
        {"PLAY", handle_play},        // 46  a sound file
        {"SAY", handle_say},          // 47  speech
        {"SPEAK", handle_speak},      // 48  a speaking task
    }};
    return table;  // slots 49 to 55 stay free
}

constexpr DirectiveTable table = make_table();

}  // namespace

const DirectiveTable& directive_table() {
    return table;
}

int find_directive_slot(std::string_view text) {
    for (int index = 0; index < directive_slot_count; ++index) {
        const DirectiveSlot& entry = table[index];
        if (entry.keyword.empty()) break;
        if (text.starts_with(entry.keyword)) return index;
    }
    return -1;
}

bool directive_allowed(int slot_index, const WindowRecord* window) {
    if (slot_index < 0) return false;
    if (window && is_author_window(*window)) return true;
    return slot_index >= slot::bold && slot_index <= slot::beep;
}

}  // namespace tarvo::player
