/*
 * Keeps one shared session record; a reset assigns over it, so references to it stay valid.
 */
#include "player/base/session_state.h"

namespace tarvo::player {

SessionState& session_state() {
    static SessionState state;
    return state;
}

void reset_session_state() {
    session_state() = SessionState{};
}

}  // namespace tarvo::player
