/*
 * Wraps one libvterm terminal. Bytes passed to feed() are parsed by the library, which reports
 * property changes, bells and outgoing bytes through VtermCallbacks, while cells and the cursor
 * position are read from the library on request. Key codes and the terminal's replies to queries
 * gather in the same output_, so the key methods empty it before and after encoding a key. The
 * library keeps a pointer to the object, which therefore must stay at its address.
 */
#include "tests/harness/vterm_screen.h"

#include <vterm.h>

#include "common/machine/utf8.h"

namespace tarvo::testing {

// Static functions fit the C library's function pointers, and `user` brings back the VtermScreen.
// The struct stands outside the unnamed namespace because the friend declaration in the header
// names it here; inside, it would be another type without access to the private fields.
struct VtermCallbacks {
    static int set_property(VTermProp property, VTermValue* value, void* user) {
        auto* screen = static_cast<VtermScreen*>(user);
        switch (property) {
            case VTERM_PROP_CURSORVISIBLE: screen->cursor_visible_ = value->boolean; break;
            case VTERM_PROP_CURSORBLINK: screen->cursor_blink_ = value->boolean; break;
            case VTERM_PROP_ALTSCREEN: screen->alternate_screen_ = value->boolean; break;
            case VTERM_PROP_CURSORSHAPE:
                // Shapes other than underline and left bar count as block.
                screen->cursor_shape_ = value->number == VTERM_PROP_CURSORSHAPE_UNDERLINE
                                            ? TerminalCursorShape::underline
                                        : value->number == VTERM_PROP_CURSORSHAPE_BAR_LEFT
                                            ? TerminalCursorShape::bar
                                            : TerminalCursorShape::block;
                break;
            default: break;
        }
        // Nonzero accepts the change, for unrecorded properties too; after a zero libvterm would
        // not store the new value.
        return 1;
    }
    static int bell(void* user) {
        ++static_cast<VtermScreen*>(user)->bells_;
        return 1;
    }
    static void output(const char* bytes, size_t length, void* user) {
        static_cast<VtermScreen*>(user)->output_.append(bytes, length);
    }
};

namespace {

// The entries are matched by position, so their order must follow the library's struct. The table
// is static because the library keeps its address.
const VTermScreenCallbacks screen_callbacks = {
    nullptr,                        // damage
    nullptr,                        // moverect
    nullptr,                        // movecursor
    &VtermCallbacks::set_property,  // settermprop
    &VtermCallbacks::bell,          // bell
    nullptr,                        // resize
    nullptr,                        // sb_pushline
    nullptr,                        // sb_popline
};

TerminalColour colour_of(const VTermScreen* screen, VTermColor colour, bool foreground) {
    TerminalColour result;
    // The default and indexed marks are read before the conversion below, which overwrites them
    // with plain RGB. `colour` is a copy, so the caller's cell is unaffected.
    result.is_default =
        foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour);
    if (VTERM_COLOR_IS_INDEXED(&colour)) {
        result.is_indexed = true;
        result.index = colour.indexed.idx;
    }
    vterm_screen_convert_color_to_rgb(screen, &colour);
    result.red = colour.rgb.red;
    result.green = colour.rgb.green;
    result.blue = colour.rgb.blue;
    return result;
}

}  // namespace

VtermScreen::VtermScreen(int rows, int columns) {
    vterm_ = vterm_new(rows, columns);
    vterm_set_utf8(vterm_, 1);
    vterm_output_set_callback(vterm_, &VtermCallbacks::output, this);
    screen_ = vterm_obtain_screen(vterm_);
    // Set before the reset, so that the property values it announces reach the fields.
    vterm_screen_set_callbacks(screen_, &screen_callbacks, this);
    // Without this there is no second buffer, and a switch to the alternate screen would be
    // refused.
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
}

VtermScreen::~VtermScreen() {
    // This frees the screen layer too, so screen_ must not be released separately.
    vterm_free(vterm_);
}

void VtermScreen::feed(std::string_view bytes) {
    // The parser keeps its state between calls, so an escape sequence may be split over two feeds.
    vterm_input_write(vterm_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
}

void VtermScreen::resize(int rows, int columns) {
    vterm_set_size(vterm_, rows, columns);
}

TerminalCell VtermScreen::cell(int row, int col) const {
    // Zeroed first, so that a position outside the screen reads as a blank.
    VTermScreenCell raw{};
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &raw);
    TerminalCell cell;
    // A zero ends the list of code points, but a full cell has none, hence the bound as well.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && raw.chars[i] != 0; ++i) {
        machine::append_utf8(cell.text, raw.chars[i]);
    }
    if (cell.text.empty()) cell.text.push_back(' ');
    cell.foreground = colour_of(screen_, raw.fg, true);
    cell.background = colour_of(screen_, raw.bg, false);
    cell.bold = raw.attrs.bold;
    cell.underline = raw.attrs.underline != 0;
    cell.blink = raw.attrs.blink;
    cell.reverse = raw.attrs.reverse;
    return cell;
}

std::string VtermScreen::row_text(int row) const {
    int rows = 0, columns = 0;
    // Asked for each time, because resize() changes the width.
    vterm_get_size(vterm_, &rows, &columns);
    std::string text;
    for (int col = 0; col < columns; ++col) text += cell(row, col).text;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

int VtermScreen::cursor_row() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
    return position.row;
}

int VtermScreen::cursor_col() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
    return position.col;
}

std::string VtermScreen::take_output() {
    std::string bytes;
    bytes.swap(output_);
    return bytes;
}

std::string VtermScreen::key_bytes(int key, int modifiers) {
    // Drops earlier output, such as a reply to a query, which would otherwise be returned as part
    // of this key.
    take_output();
    vterm_keyboard_key(vterm_, static_cast<VTermKey>(key), static_cast<VTermModifier>(modifiers));
    return take_output();
}

std::string VtermScreen::character_bytes(char32_t character, int modifiers) {
    take_output();
    vterm_keyboard_unichar(vterm_, character, static_cast<VTermModifier>(modifiers));
    return take_output();
}

}  // namespace tarvo::testing
