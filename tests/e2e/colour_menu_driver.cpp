// A stand-in for the lesson menu in the end-to-end test of the colour menu:
// two windows in the system's attributes on a real terminal, F2 opens the
// colour menu as the lesson menu does, Esc leaves. The signed-in session's
// lesson menu makes the same call.
//
//   tarvo_colour_menu_driver [host options] STRING_FILE
#include <cstdio>

#include "common/machine/host_machine.h"
#include "common/machine/host_options.h"
#include "common/machine/keyboard.h"
#include "common/machine/services.h"
#include "player/display/colour_menu.h"
#include "player/menus/string_file.h"
#include "player/screen/text_writer.h"
#include "player/screen/windows.h"
#include "player/session/edition.h"
#include "player/session/session.h"
#include "player/session/session_state.h"

namespace {

using namespace tarvo;

player::WindowRecord* text_window(int kind, const char* title, int top, std::uint8_t attribute,
                                  const char* text) {
    player::WindowRecord* window = player::create_window(
        kind, player::frame_with_title, title, top, 10, 6, 40, player::cursor_not_placed, false);
    player::show_window(window);
    player::set_attribute(window, attribute);
    player::write_text(window, text);
    return window;
}

}  // namespace

int main(int argc, char** argv) {
    machine::ParsedCommandLine command_line = machine::parse_host_options(argc, argv);
    std::string error;
    if (!command_line.error.empty() || command_line.arguments.empty() ||
        !machine::install_host_drives(command_line.options, error)) {
        std::fprintf(stderr, "usage: tarvo_colour_menu_driver [host options] STRING_FILE\n");
        return 2;
    }
    player::set_current_edition(player::Edition::general);
    if (!player::load_strings(command_line.arguments.front()).loaded) return 1;
    if (!machine::open_host_terminal(command_line.options, machine::CharacterSet::cp437, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    player::session_state().single_lesson_mode = true;
    player::start_session();
    using machine::Attribute;
    player::WindowRecord* lessons = text_window(
        player::kinds::menu_window, "LESSONS", 2,
        machine::video_settings().attribute(Attribute::normal_text), "Lesson one\nLesson two");
    player::make_active(lessons);
    player::WindowRecord* help =
        text_window(player::kinds::menu_help_lines, "HELP", 12,
                    machine::video_settings().attribute(Attribute::bold_text), "F2 Change colors");
    for (;;) {
        machine::KeyWord key = machine::bios_read_key();
        if (machine::key_character(key) == 27) break;
        if (key != machine::keys::function_key(2)) continue;
        player::colour_menu();
        // On CGA the new attribute bytes show once the windows are drawn again.
        player::redraw_window(lessons);
        player::redraw_window(help);
    }
    player::close_windows();
    machine::close_host_terminal();
    return 0;
}
