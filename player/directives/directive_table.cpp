#include "player/directives/directive_table.h"

#include "player/directives/directive_handlers.h"
#include "player/screen/window_record.h"

namespace tarvo::player {

namespace {

// The handler of each filled slot, in the slots' order.
constexpr std::array<DirectiveHandler, filled_directive_slots> handlers = {
    handle_ung,          // 0 UNG
    handle_bo,           // 1 BO
    handle_ul,           // 2 UL
    handle_ul,           // 3 UN
    handle_re,           // 4 RE
    handle_re,           // 5 RV
    handle_fl,           // 6 FL
    handle_name,         // 7 NAME
    handle_beep,         // 8 BEEP
    handle_n,            // 9 N
    handle_delay,        // 10 DELAY
    handle_bla,          // 11 BLA
    handle_cle,          // 12 CLE
    handle_size,         // 13 SIZE
    handle_pop,          // 14 POP
    handle_top,          // 15 TOP
    handle_add,          // 16 ADD
    handle_del,          // 17 DEL
    handle_ins,          // 18 INS
    handle_typ,          // 19 TYP
    handle_m,            // 20 M
    handle_glue,         // 21 GLUE
    handle_rand,         // 22 RAND
    handle_window_name,  // 23 DIR  directions window
    handle_window_name,  // 24 F1  help windows F1..F10
    handle_window_name,  // 25 F2
    handle_window_name,  // 26 F3
    handle_window_name,  // 27 F4
    handle_window_name,  // 28 F5
    handle_window_name,  // 29 F6
    handle_window_name,  // 30 F7
    handle_window_name,  // 31 F8
    handle_window_name,  // 32 F9
    handle_window_name,  // 33 F10
    handle_d,            // 34 D  D window
    handle_t,            // 35 T  T window
    handle_q,            // 36 Q  question window
    handle_im,           // 37 IM
    handle_cur,          // 38 CUR
    handle_ce,           // 39 CE
    handle_set,          // 40 SET
    handle_fill,         // 41 FILL
    handle_last,         // 42 LAST
    handle_cor,          // 43 COR
    handle_exec,         // 44 EXEC
    handle_exec,         // 45 E
    handle_play,         // 46 PLAY
    handle_say,          // 47 SAY
    handle_speak,        // 48 SPEAK
};

constexpr DirectiveTable make_table() {
    DirectiveTable table{};
    for (int index = 0; index < filled_directive_slots; ++index) {
        table[index] = {directive_keywords[index], handlers[index]};
    }
    return table;  // the free slots keep an empty keyword
}

constexpr DirectiveTable table = make_table();

}  // namespace

const DirectiveTable& directive_table() {
    return table;
}

bool directive_allowed(int slot_index, const WindowRecord* window) {
    // The -1 of a failed search is refused here, even for an author window.
    if (slot_index < 0) return false;
    if (window && is_author_window(*window)) return true;
    // For a system window or none, only the run from BO in slot 1 to BEEP in slot 8 is allowed:
    // the attribute toggles, NAME and BEEP. A directive placed inside that run would become
    // allowed there too.
    return slot_index >= slot::bold && slot_index <= slot::beep;
}

}  // namespace tarvo::player
