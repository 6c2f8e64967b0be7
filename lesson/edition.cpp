/*
 * Keeps the process-wide edition behind one accessor's reference.
 */
#include "lesson/edition.h"

namespace tarvo::player {

namespace {

Edition& edition_of_this_run() {
    // Initialised on the first call, so other files' static initialisers can already use it.
    static Edition edition = Edition::general;
    return edition;
}

}  // namespace

Edition current_edition() {
    return edition_of_this_run();
}

void set_current_edition(Edition edition) {
    edition_of_this_run() = edition;
}

}  // namespace tarvo::player
