#pragma once
// The renderer: shows video memory at the terminal's top left with xterm/ANSI
// sequences. It keeps what the terminal shows and writes only the cells that
// changed since the last render, with short cursor moves and attributes set
// only where they change. It produces bytes; writing them is the caller's.

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/host/terminal_colours.h"
#include "common/machine/charset.h"
#include "common/machine/video_memory.h"

namespace tarvo::machine {

// Which glyphs the terminal repeats on request (REP): the terminals of the
// xterm family repeat any; tmux only a character of one byte; the Linux
// console and GNU screen none that we can rely on.
enum class GlyphRepeats { none, one_byte, any };

// From the environment (null pointers are unset variables): TERM, TMUX and
// STY. With both TMUX and STY set (one multiplexer inside the other) only
// what TERM names is trusted, and the forms of neither where it names none.
GlyphRepeats detect_glyph_repeats(const char* term, const char* tmux, const char* sty = nullptr);

// What erasing characters (ECH) leaves in the cells: blanks in the current
// pen's foreground and background, as a blank written in that pen (the xterm
// family, the Linux console); blanks in its background with the default
// foreground (tmux); blanks in the terminal's default colours (GNU screen,
// whose bce option is off unless set); or nothing known (dumb, unset).
enum class ErasedBlanks { unknown, default_colours, pen_background, pen_colours };

// From the environment, as detect_glyph_repeats.
ErasedBlanks detect_erased_blanks(const char* term, const char* tmux, const char* sty = nullptr);

// Whether the single box lines go out in the DEC special graphics set (one
// byte each, which tmux repeats), G1 holding the set, shifted in: under tmux.
// (The xterm family draws the set too but repeats any glyph anyway; the Linux
// console and GNU screen ignore the set in UTF-8.)
bool detect_line_drawing_set(const char* term, const char* tmux, const char* sty = nullptr);

// The kinds of terminal the detection above tells apart, by what the
// renderer may ask of them: the xterm family, tmux, the Linux console, GNU
// screen.
struct TerminalKind {
    const char* name;
    GlyphRepeats repeats;
    ErasedBlanks erased_blanks;
    bool line_drawing_set;
};
inline constexpr TerminalKind terminal_kinds[] = {
    {"any repeats (xterm)", GlyphRepeats::any, ErasedBlanks::pen_colours, false},
    {"one-byte repeats, erases in the background (tmux)", GlyphRepeats::one_byte,
     ErasedBlanks::pen_background, true},
    {"no repeats, erases in the pen (linux console)", GlyphRepeats::none, ErasedBlanks::pen_colours,
     false},
    {"no repeats, erases in the default colours (GNU screen)", GlyphRepeats::none,
     ErasedBlanks::default_colours, false}};

struct RendererSettings {
    ColourDepth depth = ColourDepth::truecolor;
    int display_type = 5;  // 0 to 5, as the video BIOS reports it
    CharacterSet set = CharacterSet::cp437;
    GlyphRepeats repeats = GlyphRepeats::any;
    ErasedBlanks erased_blanks = ErasedBlanks::pen_colours;  // used where REP does not do all
    bool line_drawing_set = false;
};

class TerminalRenderer {
public:
    explicit TerminalRenderer(const RendererSettings& settings, int rows = screen_rows,
                              int columns = screen_columns);

    // The bytes that bring the terminal up to date with `video`; empty when
    // nothing changed. A terminal smaller than 80 x 25 gets a centred notice
    // instead, once, until it is resized.
    std::string render(const VideoState& video);

    // The terminal has a new size; the next render repaints all of it.
    void resize(int rows, int columns);
    // What the terminal shows is unknown (a child program had it); the next
    // render repaints all of it.
    void forget_screen();

    bool too_small() const { return rows_ < screen_rows || columns_ < screen_columns; }

private:
    // How a cell looks: colours are -1 for the terminal's default, 0..255 for
    // a palette index of the terminal, or rgb_flag | 0xRRGGBB.
    struct Pen {
        std::int32_t foreground = -1;
        std::int32_t background = -1;
        bool bold = false;
        bool underline = false;
        bool blink = false;
        bool reverse = false;
        bool blank = false;  // a monochrome attribute that shows nothing
        friend bool operator==(const Pen&, const Pen&) = default;
    };
    static constexpr std::int32_t rgb_flag = 0x1000000;

    // Where the terminal writes next and in which pen: one value, so a
    // render can try several orders of the same cells from the same start.
    struct WriteHead {
        Pen pen{};
        bool pen_known = false;
        int row = 0;
        int col = 0;
        bool known = false;             // the cursor's place
        int wrapped_row = -1;           // the row whose last column was just written, or -1
        bool newline_mode_off = false;  // a line feed does not return
        bool line_set_ready = false;    // G1 holds the line drawing set
        bool line_set_in = false;       // and is shifted in
    };

    // One way of writing a render's cells.
    struct Candidate {
        std::string bytes;
        WriteHead end;
        std::size_t cost;           // with the pen the next character needs
        std::size_t repeat_saving;  // bytes its repeats and erases saved
        std::bitset<screen_cells> erased_foreground;
    };
    std::string write_order(const VideoState& video, const std::vector<int>& order,
                            bool save_first);
    std::size_t next_character_cost(const VideoState& video);
    int typed_cell(const VideoState& video, const std::vector<int>& changed) const;
    bool cursor_shows(const VideoState& video) const;

    Pen pen_for(std::uint8_t attribute, const std::array<std::uint8_t, 16>& palette) const;
    std::int32_t terminal_colour(Rgb colour) const;
    void update_pens(const VideoState& video, std::array<bool, 256>& changed);
    void use_font(const std::shared_ptr<const ScreenFont>& font);
    void write_cell(std::string& out, int row, int col, Cell cell);
    void shift_out_lines(std::string& out);
    std::size_t glyph_bytes(std::uint8_t character) const;
    std::string write_cells(const VideoState& video, const std::vector<int>& cells);
    bool repeatable(std::uint8_t character) const;
    bool shows_only_background(Cell cell) const;
    bool erasable(Cell cell, Cell first) const;
    std::size_t repeat_run(std::string& out, const VideoState& video, const std::vector<int>& cells,
                           std::size_t at);
    std::size_t erase_run(std::string& out, const VideoState& video, const std::vector<int>& cells,
                          std::size_t at);
    std::vector<int> grouped_by_pen(const VideoState& video, const std::vector<int>& cells,
                                    const Pen& current) const;
    std::vector<int> chained(const VideoState& video, const std::vector<int>& order,
                             bool in_run_pens = false);
    std::size_t move_length(int from_row, int from_col, int row, int col,
                            const Cell* last = nullptr) const;
    void set_pen(std::string& out, const Pen& pen);
    std::size_t pen_change_length(const Pen& pen);
    struct CursorMove;
    CursorMove shortest_move(const WriteHead& from, int row, int col) const;
    void append_move(std::string& out, const CursorMove& move, int row, int col) const;
    void move_cursor(std::string& out, int row, int col);
    void show_cursor(std::string& out, const VideoState& video);
    std::string small_terminal_notice() const;

    RendererSettings settings_;
    int rows_;
    int columns_;
    // The UTF-8 text of each screen byte, from the font shown.
    std::array<std::string, 256> glyph_text_;
    // The glyph's character in the line drawing set, or 0 (when the
    // terminal draws that set).
    std::array<char, 256> line_glyph_{};
    std::shared_ptr<const ScreenFont> shown_font_;

    // What the terminal shows.
    bool screen_known_ = false;
    bool notice_shown_ = false;
    std::array<Cell, screen_cells> shown_{};
    // The blanks an erase left in another foreground than shown_ records:
    // the same look, except under a block cursor, which shows a cell's
    // foreground (such a cell is written again when the cursor comes to it).
    std::bitset<screen_cells> erased_foreground_;
    std::array<std::uint8_t, 16> shown_palette_{};
    std::array<Pen, 256> pens_{};  // the look of each attribute under shown_palette_
    bool pens_known_ = false;
    WriteHead head_;
    std::size_t repeat_saving_ = 0;  // by the repeats and erases written since it was cleared
    bool repeat_blanks_ = false;     // runs of one-byte glyphs may go out as a repeat too
    bool erase_blanks_ = false;      // blanks may be erased in another foreground
    std::optional<bool> cursor_visible_;
    std::optional<CursorLook> cursor_look_;
};

}  // namespace tarvo::machine
