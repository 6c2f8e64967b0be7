// The host side of the seam: opens and closes the terminal and installs the
// terminal display, the terminal keyboard and the host clock.
#include "common/host/host_machine.h"

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string_view>

#include "common/host/host_clock.h"
#include "common/host/signals.h"
#include "common/host/terminal_colours.h"
#include "common/host/terminal_display.h"
#include "common/host/terminal_input.h"
#include "common/host/terminal_modes.h"
#include "common/machine/machine.h"

namespace tarvo::machine {

namespace {

bool host_terminal_open = false;

// A terminal that cannot address the cursor cannot show windows.
bool terminal_can_show_screen(const char* term) {
    return term == nullptr || std::string_view(term) != "dumb";
}

void refresh_display_after_resize() {
    if (auto* display = dynamic_cast<TerminalDisplay*>(the_machine().display.get())) {
        display->refresh_after_resize();
    }
}

bool display_shows_small_terminal_notice() {
    auto* display = dynamic_cast<TerminalDisplay*>(the_machine().display.get());
    return display && display->shows_small_terminal_notice();
}

}  // namespace

bool open_host_terminal(const HostOptions& options, CharacterSet set, std::string& error) {
    if (host_terminal_open) return true;
    if (!terminal_can_show_screen(std::getenv("TERM"))) {
        error =
            "this terminal (TERM=dumb) cannot show the TARVO screen; run the program in a "
            "terminal emulator or console of at least 80 x 25 (xterm, the Linux console, "
            "tmux) and set TERM to match it";
        return false;
    }
    ColourDepth depth =
        detect_colour_depth(std::getenv("TERM"), std::getenv("COLORTERM"), std::getenv("NO_COLOR"));
    int display_type = options.display_type >= 0 ? options.display_type : display_type_for(depth);
    // A colour type forced on a terminal said to have no colours gets the basic 16.
    if (depth == ColourDepth::none && !is_monochrome_display(display_type)) {
        depth = ColourDepth::ansi16;
    }
    if (!enter_terminal_modes(STDIN_FILENO, STDOUT_FILENO, error)) return false;
    static const bool restore_at_exit = [] { return std::atexit(leave_terminal_modes) == 0; }();
    (void)restore_at_exit;
    install_signal_handlers();

    // The screen shows code page 437 until the font loader activates a font;
    // typed characters are read in the edition's character set.
    auto display = std::make_unique<TerminalDisplay>(
        STDOUT_FILENO,
        RendererSettings{
            depth, display_type, CharacterSet::cp437,
            detect_glyph_repeats(std::getenv("TERM"), std::getenv("TMUX"), std::getenv("STY")),
            detect_erased_blanks(std::getenv("TERM"), std::getenv("TMUX"), std::getenv("STY")),
            detect_line_drawing_set(std::getenv("TERM"), std::getenv("TMUX"), std::getenv("STY"))},
        terminal_size(STDOUT_FILENO));
    auto keyboard = std::make_unique<TerminalKeyboard>(
        STDIN_FILENO, set, refresh_display_after_resize, display_shows_small_terminal_notice);
    install_machine(std::move(display), std::move(keyboard), std::make_unique<HostClock>());
    Machine& machine = the_machine();
    machine.display_type = display_type;
    machine.character_set = set;
    host_terminal_open = true;
    return true;
}

void close_host_terminal() {
    if (!host_terminal_open) return;
    leave_terminal_modes();
    remove_signal_handlers();
    install_machine(nullptr, nullptr, nullptr);
    host_terminal_open = false;
}

}  // namespace tarvo::machine
