/*
 * Brings up the Russian edition's screen font through the resident loader in a fixed order:
 * adapter type, loader present, file loaded, font activated. The first step that fails shows its
 * own message and ends the attempt. The outcome of the first pass is kept in one flag, which later
 * passes consult before they ask the loader to activate the font again.
 */
#include "player/display/cyrillic_font.h"

#include "common/machine/font_loader.h"
#include "common/machine/services.h"
#include "lesson/panic.h"
#include "player/base/ui_text.h"

namespace tarvo::player {

namespace {

bool& font_loaded() {
    static bool loaded = false;
    return loaded;
}

// The loader message with the file's name put in for its %s.
std::string file_message(UiText text, std::string_view file) {
    std::string message = ui_text(text);
    std::size_t at = message.find("%s");
    // Only the two characters of the first %s are replaced; a message without one is shown
    // unchanged.
    if (at != std::string::npos) message.replace(at, 2, file);
    return message;
}

}  // namespace

bool load_cyrillic_font(std::string_view file) {
    int type = machine::video_settings().display_type;
    if (type == 0 || type == 1) {
        panic(ui_text(UiText::needs_ega));
        return false;
    }
    if (!machine::font_loader_present()) {
        panic(ui_text(UiText::loader_missing));
        return false;
    }
    if (!machine::font_loader_load(file)) {
        panic(file_message(UiText::font_file_missing, file));
        return false;
    }
    if (!machine::font_loader_activate()) {
        panic(ui_text(UiText::font_unusable));
        return false;
    }
    return true;
}

std::string cyrillic_font_file() {
    int type = machine::video_settings().display_type;
    return type == 4 || type == 5 ? "cyrillic.vga" : "cyrillic.ega";
}

void start_cyrillic_font() {
    font_loaded() = load_cyrillic_font(cyrillic_font_file());
}

void activate_cyrillic_font() {
    // The result of activating is not looked at, so the flag still tells how the first pass ended.
    if (font_loaded()) machine::font_loader_activate();
}

bool cyrillic_font_loaded() {
    return font_loaded();
}
void reset_cyrillic_font() {
    font_loaded() = false;
}

}  // namespace tarvo::player
