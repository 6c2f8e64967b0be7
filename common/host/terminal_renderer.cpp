#include "common/host/terminal_renderer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

namespace tarvo::machine {

namespace {

constexpr std::string_view csi = "\x1b[";
// Switches the terminal's newline mode off: a line feed then only moves down.
constexpr std::string_view newline_mode_reset = "\x1b[20l";

void append_number(std::string& out, int value) {
    out += std::to_string(value);
}

// The cursor shapes of DECSCUSR: the PC's cursor blinks.
constexpr int blinking_block = 1;
constexpr int blinking_underline = 3;

// Gaps of up to this many unchanged cells are cheaper to write again than to
// move over, when they already have the current pen.
constexpr int max_rewritten_gap = 4;

// About what a move to a run at the start of a row costs after writing
// elsewhere (more than a line feed and a backspace, less than an absolute
// move): what reaching it by wrapping from the last column saves.
constexpr std::size_t wrap_saving = 4;

// How far a run in the next or the previous row may start from the cursor
// to be worth a look for a short move there.
constexpr int near_columns = 3;

}  // namespace

namespace {

bool is_set(const char* variable) {
    return variable != nullptr && *variable != '\0';
}

// The multiplexer the player's output reaches first. Each one sets its own
// variable (TMUX, STY) and passes on the other's, so with both set only TERM
// can tell: tmux names itself `tmux*`, GNU screen `screen.<terminal>`; a
// plain `screen*` may be either, and neither's forms are then safe.
enum class Multiplexer { none, tmux, gnu_screen, either };

Multiplexer innermost_multiplexer(std::string_view term, const char* tmux, const char* sty) {
    if (!is_set(tmux)) return Multiplexer::none;
    if (!is_set(sty) || term.starts_with("tmux")) return Multiplexer::tmux;
    if (term.starts_with("screen.")) return Multiplexer::gnu_screen;
    return Multiplexer::either;
}

}  // namespace

GlyphRepeats detect_glyph_repeats(const char* term, const char* tmux, const char* sty) {
    std::string_view name = term != nullptr ? term : "";
    switch (innermost_multiplexer(name, tmux, sty)) {
        case Multiplexer::tmux: return GlyphRepeats::one_byte;
        case Multiplexer::gnu_screen:
        case Multiplexer::either: return GlyphRepeats::none;
        case Multiplexer::none: break;
    }
    if (name.starts_with("tmux")) return GlyphRepeats::one_byte;
    if (name.starts_with("linux") || name.starts_with("screen") || name == "dumb" || name.empty()) {
        return GlyphRepeats::none;
    }
    return GlyphRepeats::any;
}

ErasedBlanks detect_erased_blanks(const char* term, const char* tmux, const char* sty) {
    std::string_view name = term != nullptr ? term : "";
    switch (innermost_multiplexer(name, tmux, sty)) {
        case Multiplexer::tmux: return ErasedBlanks::pen_background;
        case Multiplexer::gnu_screen: return ErasedBlanks::default_colours;
        case Multiplexer::either: return ErasedBlanks::unknown;
        case Multiplexer::none: break;
    }
    if (name.starts_with("tmux")) return ErasedBlanks::pen_background;
    if (name.starts_with("screen")) return ErasedBlanks::default_colours;
    if (name == "dumb" || name.empty()) return ErasedBlanks::unknown;
    return ErasedBlanks::pen_colours;
}

bool detect_line_drawing_set(const char* term, const char* tmux, const char* sty) {
    return detect_glyph_repeats(term, tmux, sty) == GlyphRepeats::one_byte;
}

namespace {

// The single box lines and their characters in the DEC special graphics set.
struct LineGlyph {
    std::string_view text;
    char character;
};
constexpr LineGlyph line_glyphs[] = {
    {"─", 'q'}, {"│", 'x'}, {"┌", 'l'}, {"┐", 'k'}, {"└", 'm'}, {"┘", 'j'},
    {"├", 't'}, {"┤", 'u'}, {"┬", 'w'}, {"┴", 'v'}, {"┼", 'n'},
};

// G1 designated as the line drawing set, shifted in, shifted out.
constexpr std::string_view designate_line_set = "\x1b)0";
constexpr char shift_in_lines = '\x0e';
constexpr char shift_out = '\x0f';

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
    line_glyph_.fill(0);
    for (int byte = 0; byte < 256 && settings_.line_drawing_set; ++byte) {
        for (const LineGlyph& line : line_glyphs) {
            if (glyph_text_[byte] == line.text) line_glyph_[byte] = line.character;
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
    head_.newline_mode_off = false;
    head_.line_set_ready = false;
    head_.line_set_in = false;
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

// The bytes set_pen would send for `pen` now.
std::size_t TerminalRenderer::pen_change_length(const Pen& pen) {
    WriteHead state = head_;
    std::string change;
    set_pen(change, pen);
    head_ = state;
    return change.size();
}

namespace {

std::size_t decimal_length(int value) {
    std::size_t length = 1;
    for (; value >= 10; value /= 10) ++length;
    return length;
}

// CSI n and a final byte; n left out when it is 1; nothing for no move.
std::size_t relative_length(int count) {
    if (count == 0) return 0;
    return 3 + (std::abs(count) != 1 ? decimal_length(std::abs(count)) : 0);
}

void append_relative(std::string& out, int count, char forward, char backward) {
    if (count == 0) return;
    out += csi;
    if (std::abs(count) != 1) append_number(out, std::abs(count));
    out += count > 0 ? forward : backward;
}

}  // namespace

// One way of moving the cursor: a way to the target row (and perhaps to its
// first column), then along the row from `start` to the target column.
struct TerminalRenderer::CursorMove {
    enum class Row { absolute, relative, line_feed, reverse_index, relative_return, return_feeds };
    enum class Along { relative, backspaces, rewritten, absolute_column };
    Row to_row = Row::absolute;
    Along along = Along::relative;
    int start = 0;
    std::size_t length = SIZE_MAX;
};

// The shortest way from `from` to the cell: an absolute move, a relative
// one, a carriage return and line feeds (always together, so the terminal's
// newline translation makes no difference), a lone line feed once the
// newline mode is known to be off, a reverse index, backspaces, an absolute
// column, or writing again the unchanged cells in between.
TerminalRenderer::CursorMove TerminalRenderer::shortest_move(const WriteHead& from, int row,
                                                             int col) const {
    CursorMove best;
    best.length = 3 + (row != 0 || col != 0 ? decimal_length(row + 1) : 0) +
                  (col != 0 ? 1 + decimal_length(col + 1) : 0);
    if (!from.known) return best;

    auto consider = [&best](CursorMove::Row to_row, CursorMove::Along along, int start,
                            std::size_t length) {
        if (length < best.length) best = {to_row, along, start, length};
    };
    // Writing again the cells from `start` to `col` of the target row, when
    // they look the same in the current pen: their bytes, or SIZE_MAX.
    auto rewritten_length = [&](int start) -> std::size_t {
        if (col <= start || col - start > max_rewritten_gap || !from.pen_known ||
            from.line_set_in) {
            return SIZE_MAX;
        }
        std::size_t length = 0;
        for (int c = start; c < col; ++c) {
            Cell cell = shown_[row * screen_columns + c];
            const Pen& pen = pens_[cell_attribute(cell)];
            if (!(pen == from.pen) || pen.blank || line_glyph_[cell_character(cell)] != 0) {
                return SIZE_MAX;
            }
            length += glyph_text_[cell_character(cell)].size();
        }
        return length;
    };
    // From column `start` of the target row to `col`, after `before` bytes.
    auto along_row = [&](CursorMove::Row to_row, std::size_t before, int start) {
        consider(to_row, CursorMove::Along::relative, start, before + relative_length(col - start));
        if (col < start && start - col <= 2) {
            consider(to_row, CursorMove::Along::backspaces, start,
                     before + static_cast<std::size_t>(start - col));
        }
        std::size_t gap = rewritten_length(start);
        if (gap != SIZE_MAX) consider(to_row, CursorMove::Along::rewritten, start, before + gap);
    };
    int down = row - from.row;
    std::size_t vertical = relative_length(down);
    along_row(CursorMove::Row::relative, vertical, from.col);
    if (down == 1 && from.newline_mode_off) along_row(CursorMove::Row::line_feed, 1, from.col);
    if (down == -1) along_row(CursorMove::Row::reverse_index, 2, from.col);
    along_row(CursorMove::Row::relative_return, vertical + 1, 0);
    consider(CursorMove::Row::relative, CursorMove::Along::absolute_column, from.col,
             vertical + 3 + decimal_length(col + 1));
    if (down > 0 && down <= 2) {
        along_row(CursorMove::Row::return_feeds, 1 + static_cast<std::size_t>(down), 0);
    }
    return best;
}

void TerminalRenderer::append_move(std::string& out, const CursorMove& move, int row,
                                   int col) const {
    using Row = CursorMove::Row;
    int down = row - head_.row;
    switch (move.to_row) {
        case Row::absolute:
            out += csi;
            if (row != 0 || col != 0) {
                append_number(out, row + 1);
                if (col != 0) {
                    out += ';';
                    append_number(out, col + 1);
                }
            }
            out += 'H';
            return;
        case Row::relative: append_relative(out, down, 'B', 'A'); break;
        case Row::line_feed: out += '\n'; break;
        case Row::reverse_index: out += "\x1bM"; break;
        case Row::relative_return:
            append_relative(out, down, 'B', 'A');
            out += '\r';
            break;
        case Row::return_feeds:
            out += '\r';
            out.append(static_cast<std::size_t>(down), '\n');
            break;
    }
    switch (move.along) {
        case CursorMove::Along::relative: append_relative(out, col - move.start, 'C', 'D'); break;
        case CursorMove::Along::backspaces:
            out.append(static_cast<std::size_t>(move.start - col), '\b');
            break;
        case CursorMove::Along::rewritten:
            for (int c = move.start; c < col; ++c) {
                out += glyph_text_[cell_character(shown_[row * screen_columns + c])];
            }
            break;
        case CursorMove::Along::absolute_column:
            out += csi;
            append_number(out, col + 1);
            out += 'G';
            break;
    }
}

// Moves the terminal's cursor by the shortest way there.
void TerminalRenderer::move_cursor(std::string& out, int row, int col) {
    if (head_.known && row == head_.row && col == head_.col) return;
    CursorMove move = shortest_move(head_, row, col);
    append_move(out, move, row, col);
    if (move.along == CursorMove::Along::rewritten) {
        for (int c = move.start; c < col; ++c) erased_foreground_[row * screen_columns + c] = false;
    }
    head_.row = row;
    head_.col = col;
    head_.known = true;
    head_.wrapped_row = -1;
}

// The bytes a glyph takes in the stream (shifts aside).
std::size_t TerminalRenderer::glyph_bytes(std::uint8_t character) const {
    return line_glyph_[character] != 0 ? 1 : glyph_text_[character].size();
}

// Back to the usual characters (before a save or restore of the cursor,
// whose keeping of the shift terminals differ in, and at the end of a render).
void TerminalRenderer::shift_out_lines(std::string& out) {
    if (!head_.line_set_in) return;
    out += shift_out;
    head_.line_set_in = false;
}

void TerminalRenderer::write_cell(std::string& out, int row, int col, Cell cell) {
    const Pen& pen = pens_[cell_attribute(cell)];
    set_pen(out, pen);
    char line = pen.blank ? 0 : line_glyph_[cell_character(cell)];
    if (line != 0) {
        if (!head_.line_set_ready) out += designate_line_set;
        if (!head_.line_set_in) out += shift_in_lines;
        head_.line_set_ready = head_.line_set_in = true;
        out += line;
    } else {
        shift_out_lines(out);
        out +=
            pen.blank ? std::string_view(" ") : std::string_view(glyph_text_[cell_character(cell)]);
    }
    shown_[row * screen_columns + col] = cell;
    erased_foreground_[row * screen_columns + col] = false;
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
    bool visible = cursor_shows(video);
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

// A glyph of one code point, which the terminal can repeat.
bool TerminalRenderer::repeatable(std::uint8_t character) const {
    const std::string& text = glyph_text_[character];
    if (text.empty()) return false;
    auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return lead >= 0x20 && lead != 0x7F && text.size() == length;
}

// After the cell at `cells[at]` is written: the cells after it in its row
// that look the same, those to write and unchanged ones between them, are
// sent as one repeat of its glyph when that is shorter. The repeat stops
// short of the last two columns, so that the terminal's wrapping stays out
// of it (some terminals take a repeat that reaches the next-to-last column as
// reaching the end of the row). Returns the cells of the list it wrote.
std::size_t TerminalRenderer::repeat_run(std::string& out, const VideoState& video,
                                         const std::vector<int>& cells, std::size_t at) {
    int index = cells[at];
    int col = index % screen_columns;
    int last_col = std::min(screen_columns, columns_) - 1;
    auto look = [this](Cell cell) {
        const Pen& pen = pens_[cell_attribute(cell)];
        return std::pair<const Pen&, std::uint8_t>(pen, pen.blank ? ' ' : cell_character(cell));
    };
    auto [pen, character] = look(video.cells[index]);
    if (!repeatable(character)) return 0;
    std::size_t bytes = glyph_bytes(character);
    bool line = line_glyph_[character] != 0;
    if (settings_.repeats == GlyphRepeats::none ||
        (settings_.repeats == GlyphRepeats::one_byte && bytes > 1) ||
        (!repeat_blanks_ && bytes == 1 && !line)) {
        return 0;
    }
    std::size_t next = at + 1;
    std::size_t taken = 0;  // cells of the list in the run
    int run = 0;            // cells repeated, up to the last one of the list
    for (int c = col + 1; c < last_col - 1; ++c) {
        int here = index - col + c;
        auto [other_pen, other_character] = look(video.cells[here]);
        if (!(other_pen == pen) || other_character != character) break;
        // A cell of this look that the list does not hold next is unchanged:
        // the list keeps each look's cells in screen order.
        if (next < cells.size() && cells[next] == here) {
            ++next;
            taken = next - at - 1;
            run = c - col;
        }
    }
    if (run == 0) return 0;
    std::string repeat = std::string(csi) + std::to_string(run) + 'b';
    if (repeat.size() >= static_cast<std::size_t>(run) * bytes) return 0;
    out += repeat;
    repeat_saving_ += static_cast<std::size_t>(run) * bytes - repeat.size();
    for (int k = 1; k <= run; ++k) {
        shown_[index + k] = video.cells[index + k];
        erased_foreground_[index + k] = false;
    }
    head_.col += run;
    return taken;
}

// A blank whose foreground shows nowhere: a space, or a cell of a
// monochrome attribute that shows nothing, without underline, reverse or
// blink (bold changes nothing on a blank either).
bool TerminalRenderer::shows_only_background(Cell cell) const {
    const Pen& pen = pens_[cell_attribute(cell)];
    return (pen.blank || glyph_text_[cell_character(cell)] == " ") && !pen.underline &&
           !pen.reverse && !pen.blink;
}

// Whether an erase that starts at `first` (in its pen, where the terminal
// erases in the pen) leaves `cell` looking as it should.
bool TerminalRenderer::erasable(Cell cell, Cell first) const {
    const Pen& pen = pens_[cell_attribute(cell)];
    switch (settings_.erased_blanks) {
        case ErasedBlanks::pen_colours:
            return cell == first && glyph_text_[cell_character(cell)] == " " && !pen.blank &&
                   !pen.bold && !pen.underline && !pen.blink && !pen.reverse;
        case ErasedBlanks::pen_background:
            return shows_only_background(cell) &&
                   pen.background == pens_[cell_attribute(first)].background;
        case ErasedBlanks::default_colours:
            return shows_only_background(cell) && pen.background < 0;
        case ErasedBlanks::unknown: return false;
    }
    return false;
}

// Where the terminal does not repeat every glyph: the cell at `cells[at]`
// and the blanks after it in the list, next to each other in its row, that
// an erase leaves looking right, are erased (the cursor stays), when that,
// the pen it needs and the move past them are shorter than writing them
// (one by one, or a blank and a repeat). Returns the cells it wrote.
std::size_t TerminalRenderer::erase_run(std::string& out, const VideoState& video,
                                        const std::vector<int>& cells, std::size_t at) {
    ErasedBlanks erased = settings_.erased_blanks;
    bool in_pen = erased == ErasedBlanks::pen_colours;
    if (erased == ErasedBlanks::unknown || settings_.repeats == GlyphRepeats::any ||
        (in_pen && settings_.repeats != GlyphRepeats::none)) {
        return 0;
    }
    // (A repaint spells out its blanks where an erase would not leave the pen.)
    if (!in_pen && (!repeat_blanks_ || !erase_blanks_)) return 0;
    // Where it would not, the blanks from the cursor on in its row are
    // written: the cursor goes over them as the student types.
    int kept_from = !in_pen && cursor_shows(video)
                        ? video.cursor_row * screen_columns + video.cursor_col
                        : screen_cells;
    int kept_to = kept_from < screen_cells ? (video.cursor_row + 1) * screen_columns : 0;
    auto kept = [&](int index) { return index >= kept_from && index < kept_to; };
    int index = cells[at];
    Cell first = video.cells[index];
    if (kept(index) || !erasable(first, first)) return 0;
    int col = index % screen_columns;
    std::size_t end = at + 1;
    while (end < cells.size() && cells[end] == index + static_cast<int>(end - at) &&
           col + static_cast<int>(end - at) < columns_ && !kept(cells[end]) &&
           erasable(video.cells[cells[end]], first)) {
        ++end;
    }
    int count = static_cast<int>(end - at);
    const Pen& pen = pens_[cell_attribute(first)];
    // An erase that leaves another foreground only where a repeat cannot
    // reach (the last two columns): elsewhere it saves at most a pen, and
    // the cursor may come onto its blanks later (a field in a window).
    int last_col = std::min(screen_columns, columns_) - 1;
    if (!in_pen && pen.foreground >= 0 && col + count <= last_col - 1) return 0;
    // The pen the erase takes its colours from: the first blank's own, or
    // (where the erase keeps only the background, or none of the pen) the
    // current one if it has that background and no reverse, underline or
    // blink, which terminals that erase in the pen would carry over.
    bool keep_pen = erased != ErasedBlanks::pen_colours && head_.pen_known &&
                    head_.pen.background == pen.background && !head_.pen.reverse &&
                    !head_.pen.underline && !head_.pen.blink;
    std::size_t own_pen = pen_change_length(pen);
    std::size_t pen_bytes = keep_pen ? 0 : own_pen;
    std::size_t written = own_pen + static_cast<std::size_t>(count);
    // (A repeat stops short of the last two columns.)
    int repeated = std::min(count - 1, last_col - 2 - col);
    if (settings_.repeats == GlyphRepeats::one_byte && repeated > 2) {
        written = std::min(written, own_pen + 1 + relative_length(repeated) +
                                        static_cast<std::size_t>(count - 1 - repeated));
    }
    std::string erase = std::string(csi) + std::to_string(count) + 'X';
    // The move past them, when the next cell to write follows them.
    std::size_t past =
        in_pen || (end < cells.size() && cells[end] == index + count) ? relative_length(count) : 0;
    if (pen_bytes + erase.size() + past >= written) return 0;
    if (!keep_pen) set_pen(out, pen);
    out += erase;
    repeat_saving_ += own_pen + static_cast<std::size_t>(count) - pen_bytes - erase.size();
    for (int k = 0; k < count; ++k) {
        Cell cell = video.cells[index + k];
        shown_[index + k] = cell;
        // What the erase left: the pen's colours, or the default foreground.
        erased_foreground_[index + k] = !in_pen && pens_[cell_attribute(cell)].foreground >= 0;
    }
    return end - at;
}

std::string TerminalRenderer::write_cells(const VideoState& video, const std::vector<int>& cells) {
    std::string out;
    for (std::size_t at = 0; at < cells.size(); ++at) {
        int index = cells[at];
        int row = index / screen_columns;
        int col = index % screen_columns;
        bool by_wrap =
            !head_.known && head_.wrapped_row >= 0 && row == head_.wrapped_row + 1 && col == 0;
        if (by_wrap) {
            // Whether the terminal wrapped at once or waits for the next
            // character, that character lands at the start of the next row
            // (the cursor itself may still be on the last column).
            head_.row = row;
            head_.col = col;
            head_.known = true;
        } else {
            move_cursor(out, row, col);
        }
        // (Only a character moves the cursor on from the last column.)
        std::size_t erased = by_wrap ? 0 : erase_run(out, video, cells, at);
        if (erased > 0) {
            at += erased - 1;
            continue;
        }
        write_cell(out, row, col, video.cells[index]);
        at += repeat_run(out, video, cells, at);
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

// The cost of a move between two places the cursor knows, as move_cursor
// would make it (after writing `last` in its pen, when given).
std::size_t TerminalRenderer::move_length(int from_row, int from_col, int row, int col,
                                          const Cell* last) const {
    if (from_row == row && from_col == col) return 0;
    WriteHead from = head_;
    from.row = from_row;
    from.col = from_col;
    from.known = true;
    if (last != nullptr) {
        from.pen = pens_[cell_attribute(*last)];
        from.pen_known = true;
        from.line_set_in = !from.pen.blank && line_glyph_[cell_character(*last)] != 0;
    }
    return shortest_move(from, row, col).length;
}

// `order` as runs (cells next to each other in one row and one pen, in the
// order's order), each run followed by the next one of the order, unless a
// run of its pen starting just above or below where it ended is cheaper to
// reach, or one of its row: a window's sides then go down a column, a line
// feed and a backspace a row, instead of a return and a move along every
// row; a side on the last column goes on at the start of the next row.
std::vector<int> TerminalRenderer::chained(const VideoState& video, const std::vector<int>& order,
                                           bool in_run_pens) {
    struct Run {
        int row, start, end;       // columns start..end
        std::size_t pen;           // in `pens`
        std::size_t first, count;  // in `order`
        bool taken = false;
    };
    constexpr std::size_t none = SIZE_MAX;
    std::vector<const Pen*> pens;  // the different ones
    std::vector<Run> runs;
    std::vector<std::vector<std::size_t>> row_runs(screen_rows);
    std::array<std::size_t, screen_rows> row_start_run;  // the run at a row's first column
    row_start_run.fill(none);
    for (std::size_t at = 0; at < order.size(); ++at) {
        int index = order[at];
        int row = index / screen_columns;
        int col = index % screen_columns;
        const Pen& look = pens_[cell_attribute(video.cells[index])];
        std::size_t pen = 0;
        while (pen < pens.size() && !(*pens[pen] == look)) ++pen;
        if (pen == pens.size()) pens.push_back(&look);
        if (!runs.empty()) {
            Run& last = runs.back();
            if (last.row == row && last.end + 1 == col && last.pen == pen) {
                last.end = col;
                ++last.count;
                continue;
            }
        }
        if (col == 0) row_start_run[row] = runs.size();
        row_runs[row].push_back(runs.size());
        runs.push_back({row, col, col, pen, at, 1});
    }
    // An untaken run of `pen` at the start of the row after `row`, or none.
    auto next_row_start = [&](int row, std::size_t pen) {
        if (row + 1 >= screen_rows) return none;
        std::size_t other = row_start_run[row + 1];
        return other != none && !runs[other].taken && runs[other].pen == pen ? other : none;
    };
    int last_col = std::min(screen_columns, columns_) - 1;
    std::vector<int> result;
    result.reserve(order.size());
    std::size_t next_in_order = 0;
    std::size_t current = 0;
    for (std::size_t written = 0; written < runs.size(); ++written) {
        Run& run = runs[current];
        run.taken = true;
        result.insert(result.end(), order.begin() + static_cast<std::ptrdiff_t>(run.first),
                      order.begin() + static_cast<std::ptrdiff_t>(run.first + run.count));
        while (next_in_order < runs.size() && runs[next_in_order].taken) ++next_in_order;
        if (next_in_order == runs.size()) break;
        std::size_t best = next_in_order;
        int col = run.end + 1;
        if (col > last_col) {
            // After the last column the next character lands at the start
            // of the next row, whatever the terminal does with its cursor.
            std::size_t wrapped = next_row_start(run.row, run.pen);
            current = wrapped != none ? wrapped : best;
            continue;
        }
        // A run that ends on the last column with one of its pen at the start
        // of the next row saves that one a move: it counts as nearer.
        auto cost_of = [&](std::size_t other) {
            const Run& candidate = runs[other];
            std::size_t cost =
                move_length(run.row, col, candidate.row, candidate.start,
                            in_run_pens ? &video.cells[order[run.first + run.count - 1]] : nullptr);
            if (candidate.end >= last_col && next_row_start(candidate.row, candidate.pen) != none) {
                return cost - std::min(cost, wrap_saving);
            }
            return cost;
        };
        // The candidates: the next run of the order, the nearest of the pen
        // ahead in the row, and those starting a few columns either side of
        // the cursor in the rows above and below.
        std::size_t best_cost = cost_of(best);
        auto try_run = [&](std::size_t other) {
            std::size_t cost = cost_of(other);
            if (cost < best_cost) {
                best = other;
                best_cost = cost;
            }
        };
        std::size_t ahead = none;
        for (int row : {run.row - 1, run.row, run.row + 1}) {
            if (row < 0 || row >= screen_rows) continue;
            for (std::size_t other : row_runs[row]) {
                const Run& candidate = runs[other];
                if (candidate.taken || candidate.pen != run.pen) continue;
                if (row != run.row) {
                    if (std::abs(candidate.start - col) <= near_columns) try_run(other);
                } else if (candidate.start >= col &&
                           (ahead == none || candidate.start < runs[ahead].start)) {
                    ahead = other;
                }
            }
        }
        if (ahead != none) try_run(ahead);
        current = best;
    }
    return result;
}

// The cells of `order`, then the move to a visible cursor. With
// `save_first`, the cursor (and pen) is saved after the first cell and
// restored after the last, standing where the first cell left it.
std::string TerminalRenderer::write_order(const VideoState& video, const std::vector<int>& order,
                                          bool save_first) {
    std::string out;
    if (save_first) {
        out = write_cells(video, {order.front()});
        shift_out_lines(out);
        // The restore brings back the sets designated at the save (in most
        // terminals): one the rest needs is designated before it.
        if (!head_.line_set_ready && std::any_of(order.begin() + 1, order.end(), [&](int index) {
                return line_glyph_[cell_character(video.cells[index])] != 0;
            })) {
            out += designate_line_set;
            head_.line_set_ready = true;
        }
        out +=
            "\x1b"
            "7";
        WriteHead saved = head_;
        out += write_cells(video, std::vector<int>(order.begin() + 1, order.end()));
        shift_out_lines(out);
        out +=
            "\x1b"
            "8";
        head_ = saved;
    } else {
        out = write_cells(video, order);
    }
    shift_out_lines(out);
    if (cursor_shows(video)) move_cursor(out, video.cursor_row, video.cursor_col);
    return out;
}

// The pen the character typed next at the cursor will want, if it is not the
// one the terminal is left with.
std::size_t TerminalRenderer::next_character_cost(const VideoState& video) {
    if (!cursor_shows(video)) return 0;
    const Pen& wanted =
        pens_[cell_attribute(video.cells[video.cursor_row * screen_columns + video.cursor_col])];
    return pen_change_length(wanted);
}

// The changed cell just before a visible cursor, when other cells changed
// too and the cursor can come back to it by a restore: or -1.
int TerminalRenderer::typed_cell(const VideoState& video, const std::vector<int>& changed) const {
    if (changed.size() < 2 || !cursor_shows(video) || video.cursor_col == 0 ||
        video.cursor_col >= std::min(screen_columns, columns_) - 1) {
        return -1;
    }
    int index = video.cursor_row * screen_columns + video.cursor_col - 1;
    return std::binary_search(changed.begin(), changed.end(), index) ? index : -1;
}

bool TerminalRenderer::cursor_shows(const VideoState& video) const {
    return video.cursor_row != hidden_cursor_row && video.cursor_row >= 0 &&
           video.cursor_row < screen_rows && video.cursor_col >= 0 &&
           video.cursor_col < screen_columns &&
           cursor_look(video.cursor_shape) != CursorLook::hidden;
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
    // Runs of one glyph go out as a repeat: a window's lines, blank rows.
    // A repaint still spells out its blanks, one byte each, so that it
    // visibly writes every cell; its lines of several bytes a cell repeat.
    repeat_blanks_ = !repaint;
    if (repaint) {
        out += "\x1b[0m\x1b[2J";
        head_.pen = Pen{};
        head_.pen_known = true;
        erased_foreground_.reset();
    }
    // (A blank an erase left in another foreground is written again when
    // the cursor stands on it.)
    int cursor_cell =
        cursor_shows(video) ? video.cursor_row * screen_columns + video.cursor_col : -1;
    std::vector<int> changed;
    for (int index = 0; index < screen_cells; ++index) {
        Cell cell = video.cells[index];
        if (repaint || cell != shown_[index] || pen_changed[cell_attribute(cell)] ||
            (index == cursor_cell && erased_foreground_[index])) {
            changed.push_back(index);
        }
    }
    if (changed.empty()) {
        // Nothing to order: at most the cursor moves.
        screen_known_ = true;
        show_cursor(out, video);
        return out;
    }
    // In screen order, grouped by pen, and (when the cell just before the
    // cursor changed: a typed character) that cell first with the cursor
    // saved after it and restored at the end, which also brings back its pen
    // for the next one; each also with its runs chained down columns.
    // Whichever is shortest, counting the move to the
    // cursor and the pen the next character at the cursor needs. All leave
    // the same cells shown; a rewritten gap shows what it showed before or
    // what it is about to show.
    const WriteHead start = head_;
    const std::bitset<screen_cells> start_erased = erased_foreground_;
    std::vector<Candidate> candidates;
    // How each candidate was written, to write the best again with erases
    // (the orders live to the end of the render).
    struct Way {
        const std::vector<int>* order;
        bool save_first, mode_off;
    };
    std::vector<Way> ways;
    auto write_candidate = [&](const Way& way, bool erases) {
        erase_blanks_ = erases;
        head_ = start;
        head_.newline_mode_off = head_.newline_mode_off || way.mode_off;
        erased_foreground_ = start_erased;
        repeat_saving_ = 0;
        std::string bytes = way.mode_off ? std::string(newline_mode_reset) : std::string();
        bytes += write_order(video, *way.order, way.save_first);
        Candidate candidate{std::move(bytes), head_, 0, repeat_saving_, erased_foreground_};
        candidate.cost = candidate.bytes.size() + next_character_cost(video);
        return candidate;
    };
    auto consider = [&](const std::vector<int>& order, bool save_first, bool chain = false) {
        // Until the terminal's newline mode is known to be off, each chained
        // order is also tried switching it off first, for line feeds to move down.
        for (bool mode_off : {false, true}) {
            if (mode_off && (start.newline_mode_off || !chain)) break;
            ways.push_back({&order, save_first, mode_off});
            candidates.push_back(write_candidate(ways.back(), false));
        }
    };
    consider(changed, false);
    std::vector<int> grouped = grouped_by_pen(video, changed, start.pen);
    if (grouped != changed) consider(grouped, false);
    std::vector<int> grouped_chained = chained(video, grouped);
    if (grouped_chained != grouped) consider(grouped_chained, false, true);
    // Each chained order is chained once more after the others, with each
    // run's moves costed in the pen it is written in (the first chains cost
    // them in the pen the order tried before left, so that writing a short
    // gap in a row again often looked dearer than a line feed to the row
    // below, and a text went word by word down and up its rows).
    struct ChainAgain {
        const std::vector<int>*order, *first_chain;
        bool save_first;
    };
    std::vector<ChainAgain> chain_again{{&grouped, &grouped_chained, false}};
    std::vector<int> wanted_last, wanted_last_chained, typed_first, rest_chained;
    if (cursor_shows(video)) {
        // The pen at the cursor last, for the character typed next.
        const Pen& wanted = pens_[cell_attribute(
            video.cells[video.cursor_row * screen_columns + video.cursor_col])];
        std::copy_if(
            grouped.begin(), grouped.end(), std::back_inserter(wanted_last),
            [&](int index) { return !(pens_[cell_attribute(video.cells[index])] == wanted); });
        std::copy_if(
            grouped.begin(), grouped.end(), std::back_inserter(wanted_last),
            [&](int index) { return pens_[cell_attribute(video.cells[index])] == wanted; });
        if (wanted_last != grouped && wanted_last != changed) {
            consider(wanted_last, false);
            wanted_last_chained = chained(video, wanted_last);
            if (wanted_last_chained != wanted_last) consider(wanted_last_chained, false, true);
            chain_again.push_back({&wanted_last, &wanted_last_chained, false});
        }
    }
    int typed = typed_cell(video, changed);
    if (typed >= 0) {
        typed_first.push_back(typed);
        for (int index : grouped) {
            if (index != typed) typed_first.push_back(index);
        }
        consider(typed_first, true);
        rest_chained = chained(video, std::vector<int>(typed_first.begin() + 1, typed_first.end()));
        rest_chained.insert(rest_chained.begin(), typed);
        if (rest_chained != typed_first) consider(rest_chained, true, true);
        chain_again.push_back({&typed_first, &rest_chained, true});
    }
    // (They are taken where cheaper, but do not lower the bound below: a
    // screen is never longer than the first candidates allow.)
    std::size_t first_again = candidates.size();
    std::vector<std::vector<int>> chained_again;
    chained_again.reserve(chain_again.size());
    for (const ChainAgain& chain : chain_again) {
        // (The typed cell stays first; a single cell has nothing to chain.)
        std::size_t skip = chain.save_first ? 1 : 0;
        const std::vector<int>& order = *chain.order;
        if (order.size() < skip + 2) continue;
        std::vector<int> again(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(skip));
        std::vector<int> rest = chained(
            video, std::vector<int>(order.begin() + static_cast<std::ptrdiff_t>(skip), order.end()),
            true);
        again.insert(again.end(), rest.begin(), rest.end());
        if (again != *chain.first_chain && again != order) {
            chained_again.push_back(std::move(again));
            consider(chained_again.back(), chain.save_first, true);
        }
    }
    // The cheapest counting the next character, but never longer than the
    // shortest would be without its repeats and erases: a screen costs at
    // most what it did before them, whatever the terminal repeats or erases.
    std::size_t longest_allowed = SIZE_MAX;
    for (std::size_t i = 0; i < first_again; ++i) {
        longest_allowed =
            std::min(longest_allowed, candidates[i].bytes.size() + candidates[i].repeat_saving);
    }
    Candidate* best = nullptr;
    for (Candidate& c : candidates) {
        if (c.bytes.size() > longest_allowed) continue;
        if (best == nullptr || c.cost < best->cost) best = &c;
    }
    // The best again with the blanks erased that an erase leaves in another
    // foreground, where that is cheaper still (such erases save bytes where
    // they are but may cost a pen or a move later, so they are not taken
    // in every order). Only when two changed blanks next to each other could
    // be erased: on the next-to-last column if the erase leaves another
    // foreground (erase_run's conditions).
    bool try_erases = false;
    if (settings_.erased_blanks != ErasedBlanks::pen_colours && !repaint) {
        int last_col = std::min(screen_columns, columns_) - 1;
        for (std::size_t i = 1; i < changed.size() && !try_erases; ++i) {
            Cell cell = video.cells[changed[i]];
            try_erases = (changed[i] % screen_columns == last_col - 1 ||
                          pens_[cell_attribute(cell)].foreground < 0) &&
                         changed[i] == changed[i - 1] + 1 && erasable(cell, cell) &&
                         erasable(video.cells[changed[i - 1]], cell);
        }
    }
    std::optional<Candidate> erased;
    if (try_erases) {
        erased = write_candidate(ways[static_cast<std::size_t>(best - candidates.data())], true);
        if (erased->bytes.size() <= longest_allowed && erased->cost < best->cost) best = &*erased;
    }
    head_ = best->end;
    erased_foreground_ = best->erased_foreground;
    std::string in_screen_order = std::move(best->bytes);
    out += in_screen_order;
    screen_known_ = true;
    show_cursor(out, video);
    return out;
}

}  // namespace tarvo::machine
