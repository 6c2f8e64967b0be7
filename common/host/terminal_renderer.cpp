#include "common/host/terminal_renderer.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace tarvo::machine {

namespace {

constexpr std::string_view csi = "\x1b[";

void append_number(std::string& out, int value) {
    out += std::to_string(value);
}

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
    screen_known_ = false;
}

void TerminalRenderer::resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    forget_screen();
}

void TerminalRenderer::forget_screen() {
    screen_known_ = false;
    notice_shown_ = false;
    head_.pen_known = false;
    head_.known = false;
    head_.wrapped_row = -1;
    cursor_visible_.reset();
    cursor_look_.reset();
}

std::int32_t TerminalRenderer::terminal_colour(Rgb colour) const {
    switch (settings_.depth) {
        case ColourDepth::truecolor:
            return rgb_flag | colour.red << 16 | colour.green << 8 | colour.blue;
        case ColourDepth::indexed256: return nearest_256_colour(colour);
        default: return nearest_16_colour(colour);
    }
}

TerminalRenderer::Pen TerminalRenderer::pen_for(std::uint8_t attribute,
                                                const std::array<std::uint8_t, 16>& palette) const {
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
    if (pens_known_ && (!palette_matters || video.palette == shown_palette_)) {
        changed.fill(false);
        return;
    }
    for (int attribute = 0; attribute < 256; ++attribute) {
        Pen pen = pen_for(static_cast<std::uint8_t>(attribute), video.palette);
        changed[attribute] = !pens_known_ || !(pen == pens_[attribute]);
        pens_[attribute] = pen;
    }
    shown_palette_ = video.palette;
    pens_known_ = true;
}

void TerminalRenderer::set_pen(std::string& out, const Pen& pen) {
    if (head_.pen_known && pen == head_.pen) return;
    std::string parameters;
    auto add = [&parameters](std::string_view parameter) {
        if (!parameters.empty()) parameters += ';';
        parameters += parameter;
    };
    Pen from = head_.pen;
    if (!head_.pen_known) {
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
        if (now < 0) {
            text = foreground ? "39" : "49";
        } else if (now & rgb_flag) {
            text = foreground ? "38;2;" : "48;2;";
            text += std::to_string((now >> 16) & 0xFF) + ';' + std::to_string((now >> 8) & 0xFF) +
                    ';' + std::to_string(now & 0xFF);
        } else if (settings_.depth == ColourDepth::indexed256) {
            text = (foreground ? "38;5;" : "48;5;") + std::to_string(now);
        } else {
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
    head_.pen = pen;
    head_.pen_known = true;
}

// Moves the terminal's cursor by the shortest of: an absolute move, a
// relative one, a carriage return and line feeds (always together, so the
// terminal's newline translation makes no difference), backspaces, an
// absolute column, or writing again the unchanged cells in between.
void TerminalRenderer::move_cursor(std::string& out, int row, int col) {
    if (head_.known && row == head_.row && col == head_.col) return;

    std::string best = std::string(csi);
    if (row != 0 || col != 0) {
        append_number(best, row + 1);
        if (col != 0) {
            best += ';';
            append_number(best, col + 1);
        }
    }
    best += 'H';

    auto consider = [&best](const std::string& candidate) {
        if (candidate.size() < best.size()) best = candidate;
    };
    auto relative = [](int count, char forward, char backward) {
        std::string text;
        if (count == 0) return text;
        text = std::string(csi);
        if (std::abs(count) != 1) append_number(text, std::abs(count));
        text += count > 0 ? forward : backward;
        return text;
    };
    // Writing again the cells from `from` to `col` of the target row, when
    // they look the same in the current pen.
    auto rewritten = [&](int from) -> std::optional<std::string> {
        if (col <= from || col - from > max_rewritten_gap || !head_.pen_known) return std::nullopt;
        std::string gap;
        for (int c = from; c < col; ++c) {
            Cell cell = shown_[row * screen_columns + c];
            const Pen& pen = pens_[cell_attribute(cell)];
            if (!(pen == head_.pen) || pen.blank) return std::nullopt;
            gap += glyph_text_[cell_character(cell)];
        }
        return gap;
    };
    // From column `from` of the target row to `col`.
    auto along_row = [&](const std::string& before, int from) {
        if (col < from) {
            consider(before + relative(col - from, 'C', 'D'));
            if (from - col <= 2)
                consider(before + std::string(static_cast<std::size_t>(from - col), '\b'));
        } else {
            consider(before + relative(col - from, 'C', 'D'));
            if (std::optional<std::string> gap = rewritten(from)) consider(before + *gap);
        }
    };
    if (head_.known) {
        int down = row - head_.row;
        std::string vertical = relative(down, 'B', 'A');
        along_row(vertical, head_.col);
        along_row(vertical + "\r", 0);
        std::string column = std::string(csi);
        append_number(column, col + 1);
        consider(vertical + column + 'G');
        if (down > 0 && down <= 2)
            along_row("\r" + std::string(static_cast<std::size_t>(down), '\n'), 0);
    }
    out += best;
    head_.row = row;
    head_.col = col;
    head_.known = true;
    head_.wrapped_row = -1;
}

void TerminalRenderer::write_cell(std::string& out, int row, int col, Cell cell) {
    const Pen& pen = pens_[cell_attribute(cell)];
    set_pen(out, pen);
    out += pen.blank ? std::string_view(" ") : std::string_view(glyph_text_[cell_character(cell)]);
    shown_[row * screen_columns + col] = cell;
    ++head_.col;
    // At the terminal's last column the cursor stays put or wraps, as the
    // terminal likes; the next move is then an absolute one, unless the next
    // cell is the first of the next row (not below the screen's last row).
    head_.wrapped_row = -1;
    if (head_.col >= columns_) {
        head_.known = false;
        if (row + 1 < screen_rows) head_.wrapped_row = row;
    }
}

void TerminalRenderer::show_cursor(std::string& out, const VideoState& video) {
    CursorLook look = cursor_look(video.cursor_shape);
    bool visible = video.cursor_row != hidden_cursor_row && video.cursor_row >= 0 &&
                   video.cursor_row < screen_rows && video.cursor_col >= 0 &&
                   video.cursor_col < screen_columns && look != CursorLook::hidden;
    if (visible) {
        move_cursor(out, video.cursor_row, video.cursor_col);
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

std::string TerminalRenderer::write_cells(const VideoState& video, const std::vector<int>& cells) {
    std::string out;
    for (int index : cells) {
        int row = index / screen_columns;
        int col = index % screen_columns;
        if (!head_.known && head_.wrapped_row >= 0 && row == head_.wrapped_row + 1 && col == 0) {
            // Whether the terminal wrapped at once or waits for the next
            // character, that character lands at the start of the next row
            // (the cursor itself may still be on the last column).
            head_.row = row;
            head_.col = col;
            head_.known = true;
        } else {
            move_cursor(out, row, col);
        }
        write_cell(out, row, col, video.cells[index]);
    }
    return out;
}

// The cells of each pen together, in screen order within a pen: the pen the
// terminal has first, then the others as they first appear. (A blank cell
// keeps its own foreground too: terminals draw a block cursor with it.)
std::vector<int> TerminalRenderer::grouped_by_pen(const VideoState& video,
                                                  const std::vector<int>& cells,
                                                  const Pen& current) const {
    std::vector<Pen> pens{current};
    std::vector<std::vector<int>> groups(1);
    for (int index : cells) {
        const Pen& pen = pens_[cell_attribute(video.cells[index])];
        std::size_t i = 0;
        while (i < pens.size() && !(pens[i] == pen)) ++i;
        if (i == pens.size()) {
            pens.push_back(pen);
            groups.emplace_back();
        }
        groups[i].push_back(index);
    }
    std::vector<int> order;
    order.reserve(cells.size());
    for (const std::vector<int>& group : groups)
        order.insert(order.end(), group.begin(), group.end());
    return order;
}

std::string TerminalRenderer::render(const VideoState& video) {
    std::string out;
    if (too_small()) {
        if (!notice_shown_) {
            out = small_terminal_notice();
            forget_screen();
            notice_shown_ = true;
        }
        return out;
    }
    if (video.font != shown_font_) use_font(video.font);
    std::array<bool, 256> pen_changed{};
    update_pens(video, pen_changed);
    bool repaint = !screen_known_;
    if (repaint) {
        out += "\x1b[0m\x1b[2J";
        head_.pen = Pen{};
        head_.pen_known = true;
    }
    std::vector<int> changed;
    for (int index = 0; index < screen_cells; ++index) {
        Cell cell = video.cells[index];
        if (repaint || cell != shown_[index] || pen_changed[cell_attribute(cell)]) {
            changed.push_back(index);
        }
    }
    // In screen order, and grouped by pen: whichever is shorter. Both leave
    // the same cells shown; a rewritten gap shows what it showed before or
    // what it is about to show.
    const WriteHead start = head_;
    std::string in_screen_order = write_cells(video, changed);
    std::vector<int> grouped = grouped_by_pen(video, changed, start.pen);
    if (grouped != changed) {
        const WriteHead end = head_;
        head_ = start;
        std::string by_pen = write_cells(video, grouped);
        if (by_pen.size() < in_screen_order.size()) {
            in_screen_order = std::move(by_pen);
        } else {
            head_ = end;
        }
    }
    out += in_screen_order;
    screen_known_ = true;
    show_cursor(out, video);
    return out;
}

}  // namespace tarvo::machine
