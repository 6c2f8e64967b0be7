#pragma once
// The handlers of the directive table, one family per file:
//   attribute_toggles.cpp   BO, UL/UN, RE/RV, FL
//   window_switches.cpp     DIR, F1..F10, D, T, Q
//   window_directives.cpp   BLA, CLE, SIZE, POP, TOP, CUR
//   position_marks.cpp      M
//   import_directive.cpp    IM
//   timing_directives.cpp   TYP, DELAY, BEEP
//   insert_directives.cpp   NAME, N, FILL, LAST, COR
//   centring.cpp            CE
//   set_directive.cpp       SET
//   exec_directive.cpp      EXEC, E
//   task_list_handlers.cpp  INS, ADD, DEL, RAND, GLUE, UNG
//   sound_directives.cpp    PLAY, SAY, SPEAK

#include <string_view>

#include "player/directives/directive_table.h"

namespace tarvo::player {

#define TARVO_DIRECTIVE_HANDLER(name) \
    DirectiveResult name(WindowRecord*& current, ArgumentScanner& args)

TARVO_DIRECTIVE_HANDLER(handle_bo);
TARVO_DIRECTIVE_HANDLER(handle_ul);
TARVO_DIRECTIVE_HANDLER(handle_re);
TARVO_DIRECTIVE_HANDLER(handle_fl);

TARVO_DIRECTIVE_HANDLER(handle_window_name);  // DIR and F1..F10
TARVO_DIRECTIVE_HANDLER(handle_d);
TARVO_DIRECTIVE_HANDLER(handle_t);
TARVO_DIRECTIVE_HANDLER(handle_q);

TARVO_DIRECTIVE_HANDLER(handle_bla);
TARVO_DIRECTIVE_HANDLER(handle_cle);
TARVO_DIRECTIVE_HANDLER(handle_size);
TARVO_DIRECTIVE_HANDLER(handle_pop);
TARVO_DIRECTIVE_HANDLER(handle_top);
TARVO_DIRECTIVE_HANDLER(handle_cur);
TARVO_DIRECTIVE_HANDLER(handle_m);
TARVO_DIRECTIVE_HANDLER(handle_im);

TARVO_DIRECTIVE_HANDLER(handle_typ);
TARVO_DIRECTIVE_HANDLER(handle_delay);
TARVO_DIRECTIVE_HANDLER(handle_beep);

TARVO_DIRECTIVE_HANDLER(handle_name);
TARVO_DIRECTIVE_HANDLER(handle_n);
TARVO_DIRECTIVE_HANDLER(handle_fill);
TARVO_DIRECTIVE_HANDLER(handle_last);
TARVO_DIRECTIVE_HANDLER(handle_cor);
TARVO_DIRECTIVE_HANDLER(handle_ce);
TARVO_DIRECTIVE_HANDLER(handle_set);
TARVO_DIRECTIVE_HANDLER(handle_exec);  // EXEC and E

TARVO_DIRECTIVE_HANDLER(handle_ins);
TARVO_DIRECTIVE_HANDLER(handle_add);
TARVO_DIRECTIVE_HANDLER(handle_del);
TARVO_DIRECTIVE_HANDLER(handle_rand);
TARVO_DIRECTIVE_HANDLER(handle_glue);
TARVO_DIRECTIVE_HANDLER(handle_ung);

TARVO_DIRECTIVE_HANDLER(handle_play);
TARVO_DIRECTIVE_HANDLER(handle_say);
TARVO_DIRECTIVE_HANDLER(handle_speak);

#undef TARVO_DIRECTIVE_HANDLER

}  // namespace tarvo::player
