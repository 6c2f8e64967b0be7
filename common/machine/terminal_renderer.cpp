/*
 * Turns the PC text screen into the escape sequences and UTF-8 text that bring a terminal from
 * what it last showed to the new state. The renderer keeps a model of the terminal: the cells
 * shown, the current pen, the cursor's place and look. Each render first refreshes the glyphs and
 * pens, then walks the cells in row order, moving to and writing those that differ, and places the
 * cursor last. The output is only right if the terminal receives all of it in order; when that
 * model no longer holds, forget_screen makes the next render start from a cleared screen.
 */
#include "common/machine/terminal_renderer.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace tarvo::machine {

namespace {

constexpr std::string_view csi = "\x1b[";

void append_number(std::string& out, int value) { out += std::to_string(value); }

// The cursor shapes of DECSCUSR: the PC's cursor blinks.
constexpr int blinking_block = 1;
constexpr int blinking_underline = 3;

// Gaps of up to this many unchanged cells are cheaper to write again than to
// move over, when they already have the current pen.
constexpr int max_rewritten_gap = 4;

}  // namespace

TerminalRenderer::TerminalRenderer(const RendererSettings& settings, int rows, int columns)
    : settings_(settings), rows_(rows), columns_(columns) {
    use_font(nullptr);
}

// A loaded font replaces the glyphs of the character set the renderer was
// made with; every cell is written again in it.
void TerminalRenderer::use_font(const std::shared_ptr<const ScreenFont>& font) {
    for (int byte = 0; byte < 256; ++byte) {
        glyph_text_[byte].clear();
        if (font) {
            glyph_text_[byte] = font->glyph_text[byte];
        } else {
            append_glyph_utf8(glyph_text_[byte], static_cast<std::uint8_t>(byte), settings_.set);
        }
    }
    shown_font_ = font;
    // The stored cells hold character codes, not glyphs, so a new font would not show up as a
    // difference; only a full repaint brings it to the terminal.
    screen_known_ = false;
}

void TerminalRenderer::resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    forget_screen();
}

// Drops what is assumed about the terminal. The pens worked out per attribute stay, because they
// depend on the settings and the palette and not on what the terminal shows.
void TerminalRenderer::forget_screen() {
    screen_known_ = false;
    notice_shown_ = false;
    pen_known_ = false;
    cursor_known_ = false;
    cursor_visible_.reset();
    cursor_look_.reset();
}

std::int32_t TerminalRenderer::terminal_colour(Rgb colour) const {
    switch (settings_.depth) {
        case ColourDepth::truecolor:
            // The flag marks the value as a packed colour, so that set_pen can tell it from a
            // small palette index.
            return rgb_flag | colour.red << 16 | colour.green << 8 | colour.blue;
        case ColourDepth::indexed256: return nearest_256_colour(colour);
        default: return nearest_16_colour(colour);
    }
}

TerminalRenderer::Pen TerminalRenderer::pen_for(
    std::uint8_t attribute, const std::array<std::uint8_t, 16>& palette) const {
    // For example, on a colour display attribute 0x9E gives blink, foreground 14 and background 1;
    // 0x1E gives the same colours without blink.
    Pen pen;
    pen.blink = (attribute & 0x80) != 0;
    int foreground = attribute & 0x0F;
    int background = (attribute >> 4) & 0x07;  // bit 7 is blink, not intensity
    if (is_monochrome_display(settings_.display_type)) {
        // The monochrome adapter: foreground 1 on black underlines, black on
        // white is reverse video, black on black shows nothing, intensity is bright.
        int foreground_colour = foreground & 0x07;
        pen.bold = (foreground & 0x08) != 0;
        if (foreground_colour == 0 && background == 0) {
            pen.blank = true;
        } else if (foreground_colour == 0 && background == 7) {
            pen.reverse = true;
        } else if (foreground_colour == 1 && background == 0) {
            pen.underline = true;
        }
        return pen;
    }
    auto rgb_of = [&](int index) {
        return has_palette_registers(settings_.display_type) ? rgb_of_ega_colour(palette[index])
                                                             : rgb_of_cga_colour(index);
    };
    pen.foreground = terminal_colour(rgb_of(foreground));
    pen.background = terminal_colour(rgb_of(background));
    return pen;
}

// Works out the look of every attribute under the current palette and marks
// the attributes whose look differs from what the terminal shows.
void TerminalRenderer::update_pens(const VideoState& video, std::array<bool, 256>& changed) {
    bool palette_matters = has_palette_registers(settings_.display_type);
    // The palette is compared by its contents, so setting it to the same values causes no work.
    // Without palette registers the pens are worked out just once.
    if (pens_known_ && (!palette_matters || video.palette == shown_palette_)) {
        changed.fill(false);
        return;
    }
    for (int attribute = 0; attribute < 256; ++attribute) {
        Pen pen = pen_for(static_cast<std::uint8_t>(attribute), video.palette);
        // pens_ holds the old look until the next line, so the comparison has to come first.
        changed[attribute] = !pens_known_ || !(pen == pens_[attribute]);
        pens_[attribute] = pen;
    }
    shown_palette_ = video.palette;
    pens_known_ = true;
}

void TerminalRenderer::set_pen(std::string& out, const Pen& pen) {
    if (pen_known_ && pen == pen_) return;
    std::string parameters;
    auto add = [&parameters](std::string_view parameter) {
        if (!parameters.empty()) parameters += ';';
        parameters += parameter;
    };
    Pen from = pen_;
    if (!pen_known_) {
        // With the terminal's pen unknown there is nothing to compare with, so everything is reset
        // and the differences are taken from the default pen instead.
        add("0");
        from = Pen{};
    }
    auto add_switch = [&](bool was, bool now, std::string_view on, std::string_view off) {
        if (was != now) add(now ? on : off);
    };
    add_switch(from.bold, pen.bold, "1", "22");
    add_switch(from.underline, pen.underline, "4", "24");
    add_switch(from.blink, pen.blink, "5", "25");
    add_switch(from.reverse, pen.reverse, "7", "27");
    auto add_colour = [&](std::int32_t was, std::int32_t now, bool foreground) {
        if (was == now) return;
        std::string text;
        // A negative colour stands for the terminal's own default, which has codes of its own.
        if (now < 0) {
            text = foreground ? "39" : "49";
        } else if (now & rgb_flag) {
            text = foreground ? "38;2;" : "48;2;";
            text += std::to_string((now >> 16) & 0xFF) + ';' + std::to_string((now >> 8) & 0xFF) +
                    ';' + std::to_string(now & 0xFF);
        } else if (settings_.depth == ColourDepth::indexed256) {
            text = (foreground ? "38;5;" : "48;5;") + std::to_string(now);
        } else {
            // Colours 0 to 7 and 8 to 15 have separate code ranges: foreground 4 becomes 34 and
            // foreground 12 becomes 94, while background 12 would be 104.
            int base = foreground ? (now < 8 ? 30 : 90) : (now < 8 ? 40 : 100);
            text = std::to_string(base + now % 8);
        }
        add(text);
    };
    add_colour(from.foreground, pen.foreground, true);
    add_colour(from.background, pen.background, false);
    out += csi;
    out += parameters;
    out += 'm';
    pen_ = pen;
    pen_known_ = true;
}

// Moves the terminal's cursor by the shortest of: an absolute move, a
// relative one, or writing again the unchanged cells in between.
void TerminalRenderer::move_cursor(std::string& out, int row, int col) {
    if (cursor_known_ && row == cursor_row_ && col == cursor_col_) return;

    // The absolute move is the starting candidate because it works even when the cursor's place is
    // unknown. Terminal positions count from 1 and default to 1, so the top left corner is just
    // "H" and column 0 needs only the row.
    std::string best = std::string(csi);
    if (row != 0 || col != 0) {
        append_number(best, row + 1);
        if (col != 0) {
            best += ';';
            append_number(best, col + 1);
        }
    }
    best += 'H';

    auto consider = [&best](std::string candidate) {
        // Candidates are compared by their length in bytes, and a tie keeps the earlier one. Going
        // from row 11, column 9 to row 12, column 10 takes 8 bytes as an absolute move but 6 as
        // one step down and one right, so the relative move wins.
        if (candidate.size() < best.size()) best = std::move(candidate);
    };
    auto relative = [](int count, char forward, char backward) {
        std::string text;
        if (count == 0) return text;
        text = std::string(csi);
        if (std::abs(count) != 1) append_number(text, std::abs(count));
        text += count > 0 ? forward : backward;
        return text;
    };
    if (cursor_known_) {
        std::string vertical = relative(row - cursor_row_, 'B', 'A');
        consider(vertical + relative(col - cursor_col_, 'C', 'D'));
        // The carriage return puts the cursor in column 0, so the way right is counted from there;
        // for column 0 nothing more is needed.
        consider(vertical + "\r" + relative(col, 'C', 'D'));
        // The cells in the gap can be taken from shown_ because cells are visited from left to
        // right: those between the cursor and the target have already been compared and found
        // unchanged. A cell with another pen, or a blank one whose glyph must not appear, rules
        // this way out. Glyphs of several bytes make the gap text longer, so it may still lose to
        // a move.
        if (row == cursor_row_ && col > cursor_col_ && col - cursor_col_ <= max_rewritten_gap) {
            std::string gap;
            bool same_pen = true;
            for (int c = cursor_col_; c < col && same_pen; ++c) {
                Cell cell = shown_[row * screen_columns + c];
                const Pen& pen = pens_[cell_attribute(cell)];
                same_pen = pen == pen_ && !pen.blank;
                gap += glyph_text_[cell_character(cell)];
            }
            if (same_pen) consider(gap);
        }
    }
    out += best;
    cursor_row_ = row;
    cursor_col_ = col;
    cursor_known_ = true;
}

// Expects the cursor to be on this cell already, so move_cursor comes before it. Recording the
// cell in shown_ keeps the next render from sending it again.
void TerminalRenderer::write_cell(std::string& out, int row, int col, Cell cell) {
    const Pen& pen = pens_[cell_attribute(cell)];
    set_pen(out, pen);
    out += pen.blank ? std::string_view(" ") : std::string_view(glyph_text_[cell_character(cell)]);
    shown_[row * screen_columns + col] = cell;
    ++cursor_col_;
    // At the terminal's last column the cursor stays put or wraps, as the
    // terminal likes; the next move is then an absolute one.
    if (cursor_col_ >= columns_) cursor_known_ = false;
}

// The cursor is moved and shaped before it is switched on, so it does not appear at its old place.
// A hidden cursor is not moved at all.
void TerminalRenderer::show_cursor(std::string& out, const VideoState& video) {
    CursorLook look = cursor_look(video.cursor_shape);
    bool visible = video.cursor_row != hidden_cursor_row && video.cursor_row >= 0 &&
                   video.cursor_row < screen_rows && video.cursor_col >= 0 &&
                   video.cursor_col < screen_columns && look != CursorLook::hidden;
    if (visible) {
        move_cursor(out, video.cursor_row, video.cursor_col);
        // The remembered look and visibility are empty after forget_screen, and an empty value
        // differs from any look and from both true and false, so both are then sent anew.
        if (cursor_look_ != look) {
            out += csi;
            append_number(out, look == CursorLook::block ? blinking_block : blinking_underline);
            out += " q";
            cursor_look_ = look;
        }
    }
    if (cursor_visible_ != visible) {
        out += visible ? "\x1b[?25h" : "\x1b[?25l";
        cursor_visible_ = visible;
    }
}

std::string TerminalRenderer::small_terminal_notice() const {
    const std::string lines[] = {
        "TARVO needs a terminal of at least 80 x 25.",
        "This one is " + std::to_string(columns_) + " x " + std::to_string(rows_) +
            ": please make it larger.",
        "",
        "Esc or q leaves.",
    };
    std::string out = "\x1b[0m\x1b[2J\x1b[?25l";
    // On a terminal of 60 columns and 10 rows the first line, 43 characters long, starts at row 4,
    // column 8 counted from 0, which is sent as 5;9. Text wider than the terminal is cut, and
    // lines below its last row are dropped.
    int first_row = std::max(0, (rows_ - 2) / 2);
    for (int i = 0; i < 4 && first_row + i < rows_; ++i) {
        std::string text = lines[i].substr(0, static_cast<std::size_t>(std::max(columns_, 0)));
        int col = std::max(0, (columns_ - static_cast<int>(text.size())) / 2);
        out += csi;
        out += std::to_string(first_row + i + 1) + ';' + std::to_string(col + 1) + 'H';
        out += text;
    }
    return out;
}

std::string TerminalRenderer::render(const VideoState& video) {
    std::string out;
    if (too_small()) {
        if (!notice_shown_) {
            out = small_terminal_notice();
            // This also clears notice_shown_, so the flag is set after it; the notice is then not
            // sent again until a resize or another forget_screen.
            forget_screen();
            notice_shown_ = true;
        }
        return out;
    }
    // Fonts are compared by pointer. This comes before the repaint decision, because use_font may
    // ask for one.
    if (video.font != shown_font_) use_font(video.font);
    std::array<bool, 256> pen_changed{};
    update_pens(video, pen_changed);
    bool repaint = !screen_known_;
    if (repaint) {
        out += "\x1b[0m\x1b[2J";
        // The sequence just sent resets the terminal's pen, and the model has to follow, or the
        // first cell could be written in the wrong look.
        pen_ = Pen{};
        pen_known_ = true;
    }
    for (int row = 0; row < screen_rows; ++row) {
        for (int col = 0; col < screen_columns; ++col) {
            int index = row * screen_columns + col;
            Cell cell = video.cells[index];
            // A cell is also written again when only the look of its attribute changed, so a
            // palette change touches just the cells that use the colours concerned.
            if (!repaint && cell == shown_[index] && !pen_changed[cell_attribute(cell)]) continue;
            move_cursor(out, row, col);
            write_cell(out, row, col, cell);
        }
    }
    screen_known_ = true;
    show_cursor(out, video);
    return out;
}

}  // namespace tarvo::machine
