#pragma once
// A terminal in memory (libvterm): the renderer's bytes go in, cells come out
// as a real terminal would show them; and the bytes a terminal sends for a key.

#include <cstdint>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace tarvo::testing {

struct TerminalColour {
    bool is_default = true;
    bool is_indexed = false;
    int index = -1;                             // when indexed
    std::uint8_t red = 0, green = 0, blue = 0;  // the colour (converted when indexed)
};

struct TerminalCell {
    std::string text;  // UTF-8, combining marks included; " " for an empty cell
    TerminalColour foreground;
    TerminalColour background;
    bool bold = false;
    bool underline = false;
    bool blink = false;
    bool reverse = false;
};

enum class TerminalCursorShape { block, underline, bar };

class VtermScreen {
public:
    explicit VtermScreen(int rows = 25, int columns = 80);
    ~VtermScreen();
    VtermScreen(const VtermScreen&) = delete;
    VtermScreen& operator=(const VtermScreen&) = delete;

    void feed(std::string_view bytes);
    void resize(int rows, int columns);

    TerminalCell cell(int row, int col) const;
    // One row's text with trailing blanks removed.
    std::string row_text(int row) const;
    int cursor_row() const;
    int cursor_col() const;
    bool cursor_visible() const { return cursor_visible_; }
    TerminalCursorShape cursor_shape() const { return cursor_shape_; }
    bool cursor_blinks() const { return cursor_blink_; }
    bool alternate_screen() const { return alternate_screen_; }
    int bells() const { return bells_; }

    // The bytes this terminal sends for a key, in the modes it was fed
    // (application keypad after ESC =, and so on). `key` is a VTermKey,
    // `modifiers` a VTermModifier.
    std::string key_bytes(int key, int modifiers = 0);
    std::string character_bytes(char32_t character, int modifiers = 0);

private:
    std::string take_output();

    VTerm* vterm_ = nullptr;
    VTermScreen* screen_ = nullptr;
    std::string output_;
    bool cursor_visible_ = true;
    bool cursor_blink_ = true;
    bool alternate_screen_ = false;
    TerminalCursorShape cursor_shape_ = TerminalCursorShape::block;
    int bells_ = 0;

    friend struct VtermCallbacks;
};

}  // namespace tarvo::testing
