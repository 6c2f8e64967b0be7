/*
 * Gives each edition's program its name, usage, help text and version line. The edition argument
 * alone selects the texts, and no state is kept between calls. player_main asks for the
 * description right after setting the edition, hands it to the standard option handling and to
 * usage errors, and puts its name before drive and terminal errors. The help texts are plain
 * literals, so a change to keys, files or exit status has to be carried into them by hand.
 */
#include "player/session/player_description.h"

#include <string>

namespace tarvo::player {

namespace {

// Adjacent literals join into one string, so each line needs its own \n, and each DOS backslash is
// doubled. Only this text lists userint.ini, because player_main loads the string file for the
// general edition alone.
constexpr const char* general_about =
    "The TARVO lesson player, general edition: shows a lesson script's tasks in\n"
    "80 x 25 windows, judges each typed answer against the author's patterns,\n"
    "gives feedback and hints, and scores the lesson.\n"
    "\n"
    "LESSON.LSN   play this one lesson, without sign-in and without records. It\n"
    "             is a DOS path on the drives (LAB1\\TOUR.LSN, O:\\TARVO\\X.LSN) or a\n"
    "             host path (/home/me/X.LSN, ../X.LSN): a lesson outside the\n"
    "             laboratory is reached through a drive letter of its own.\n"
    "             Without a lesson the player starts the signed-in session.\n"
    "\n"
    "Keys while answering: F1 to F5 put accents on letters, F6 gives up, F9 shows\n"
    "the directions, F10 scrolls the question window, keypad + and - pass the task,\n"
    "Alt+F1 to Alt+F10 open the lesson's help windows, Esc leaves.\n"
    "\n"
    "files (on O:, the start directory unless --drive O=DIR moves it):\n"
    "  userint.ini                    screen texts: the start directory's, or the\n"
    "                                 one installed beside the program\n"
    "  \\TARVO\\TRANSACT\\ROLL           roll book for the sign-in\n"
    "  \\TARVO\\<class>\\*.LSN           lesson scripts (UTF-8 or code page 437)\n"
    "  \\TARVO\\TRANSACT\\*.REC, *.CAP   session and capture files it writes\n"
    "  \\TARVO\\TRANSACT\\LOGFILES\\<id>.LOG  the lessons each student completed\n"
    "\n"
    "The terminal must show at least 80 x 25 cells; exit status 2 for a\n"
    "malformed command line or a terminal that cannot show the screen.\n";

constexpr const char* russian_about =
    "The TARVO lesson player, Russian edition: the lesson player with built-in\n"
    "texts, the Cyrillic screen font (cyrillic.vga, cyrillic.ega) and a phonetic\n"
    "Cyrillic keyboard layer that F2 switches on and off.\n"
    "\n"
    "LESSON.LSN   play this one lesson, without sign-in and without records: a\n"
    "             DOS path on the drives or a host path, as for the player.\n"
    "             Without a lesson the player starts the signed-in session.\n"
    "\n"
    "files (on O:, the start directory unless --drive O=DIR moves it):\n"
    "  \\TARVO\\TRANSACT\\ROLL           roll book for the sign-in\n"
    "  \\TARVO\\<class>\\*.LSN           lesson scripts (UTF-8 or the font's bytes)\n"
    "  \\TARVO\\TRANSACT\\*.REC, *.CAP   session and capture files it writes\n"
    "\n"
    "The terminal must show at least 80 x 25 cells; exit status 2 for a\n"
    "malformed command line or a terminal that cannot show the screen.\n";

}  // namespace

machine::ProgramDescription player_description(Edition edition) {
    bool russian = edition == Edition::russian;
    machine::ProgramDescription description;
    description.name = russian ? "rplayer" : "player";
    // The brackets mark the argument as optional: player_main takes none or one and answers more
    // with a usage error.
    description.usage = "[LESSON.LSN]";
    description.about = russian ? russian_about : general_about;
    description.style = machine::OptionStyle::any_dash;
    // The leading std::string makes every + a string concatenation. The parentheses keep the
    // choice as one operand, because + binds tighter than ?:, so the Russian player's line ends in
    // "(Russian edition)".
    description.version = std::string("TARVO lesson player ") + machine::tarvo_version + " (" +
                          (russian ? "Russian" : "general") + " edition)";
    return description;
}

}  // namespace tarvo::player
