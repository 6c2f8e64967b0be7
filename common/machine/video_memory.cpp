/*
 * Holds the video side of the BIOS as operations on one shared VideoState, the one inside
 * the_machine(). Programs store cells, scroll and set cursor, mode or palette here, and nothing is
 * drawn by doing so: a display gets the state separately. Cell access outside the screen is
 * harmless, with reads giving 0 and writes dropped, and scroll rectangles are clipped before use.
 */
#include "common/machine/video_memory.h"

#include <algorithm>

#include "common/machine/bios_video.h"
#include "common/machine/machine.h"

namespace tarvo::machine {

// The high byte is the start line and the low byte the end line. 0x0607 spans 6 to 7, a difference
// of 1, and is an underline; 0x0007 has a difference of 7 and is a block; 0x2000 has the 0x20 bit
// set in its start and is hidden.
CursorLook cursor_look(std::uint16_t shape) {
    int start = shape >> 8;
    int end = shape & 0xFF;
    if ((start & 0x20) != 0 || start > end) return CursorLook::hidden;
    return end - start <= 2 ? CursorLook::underline : CursorLook::block;
}

namespace {

VideoState& video() {
    return the_machine().video;
}

bool on_screen(int row, int col) {
    return row >= 0 && row < screen_rows && col >= 0 && col < screen_columns;
}

// All four edges are inclusive, which is why heights and end iterators add 1.
struct Rectangle {
    int top, left, bottom, right;
};

// Clips a BIOS rectangle to the screen; false when nothing is left.
bool clip(Rectangle& r) {
    r.top = std::max(r.top, 0);
    r.left = std::max(r.left, 0);
    r.bottom = std::min(r.bottom, screen_rows - 1);
    r.right = std::min(r.right, screen_columns - 1);
    return r.top <= r.bottom && r.left <= r.right;
}

void fill_row(int row, int left, int right, Cell blank) {
    auto& cells = video().cells;
    std::fill(cells.begin() + row * screen_columns + left,
              cells.begin() + row * screen_columns + right + 1, blank);
}

// Source and destination must be different rows; the scrolls ensure this by always moving at least
// one line.
void copy_row(int from, int to, int left, int right) {
    auto& cells = video().cells;
    std::copy(cells.begin() + from * screen_columns + left,
              cells.begin() + from * screen_columns + right + 1,
              cells.begin() + to * screen_columns + left);
}

}  // namespace

Cell read_cell(int row, int col) {
    return on_screen(row, col) ? video().cells[row * screen_columns + col] : 0;
}

void store_cell(int row, int col, Cell cell) {
    if (on_screen(row, col)) video().cells[row * screen_columns + col] = cell;
}

// The offset counts cells, not bytes: row 1, column 0 is at screen_columns.
void store_cell_at(int offset, Cell cell) {
    if (offset >= 0 && offset < screen_cells) video().cells[offset] = cell;
}

Cell read_cell_at(int offset) {
    return offset >= 0 && offset < screen_cells ? video().cells[offset] : 0;
}

// Scrolling rows 5 to 10 up by 2 moves rows 7 to 10 to 5 to 8 and blanks 9 and 10. A count of 0, a
// negative one or one of at least the clipped height blanks the whole rectangle, as the copy loop
// then has no row to move.
void bios_scroll_up(int lines, std::uint8_t attribute, int top, int left, int bottom, int right) {
    Rectangle r{top, left, bottom, right};
    if (!clip(r)) return;
    int height = r.bottom - r.top + 1;
    Cell blank = make_cell(' ', attribute);
    if (lines <= 0 || lines >= height) lines = height;
    // Goes from the top down so that each source row is read before it is overwritten.
    for (int row = r.top; row + lines <= r.bottom; ++row)
        copy_row(row + lines, row, r.left, r.right);
    for (int row = r.bottom - lines + 1; row <= r.bottom; ++row)
        fill_row(row, r.left, r.right, blank);
}

void bios_scroll_down(int lines, std::uint8_t attribute, int top, int left, int bottom, int right) {
    Rectangle r{top, left, bottom, right};
    if (!clip(r)) return;
    int height = r.bottom - r.top + 1;
    Cell blank = make_cell(' ', attribute);
    if (lines <= 0 || lines >= height) lines = height;
    // The reverse order of scrolling up, for the same reason: the rows move towards the bottom, so
    // the bottom one has to be replaced first.
    for (int row = r.bottom; row - lines >= r.top; --row)
        copy_row(row - lines, row, r.left, r.right);
    for (int row = r.top; row < r.top + lines; ++row) fill_row(row, r.left, r.right, blank);
}

// The position is stored unchecked; the terminal renderer hides a cursor that lies off the screen.
void bios_set_cursor_position(int row, int col) {
    video().cursor_row = row;
    video().cursor_col = col;
}
int bios_cursor_row() {
    return video().cursor_row;
}
int bios_cursor_col() {
    return video().cursor_col;
}
void bios_set_cursor_shape(std::uint16_t shape) {
    video().cursor_shape = shape;
}
std::uint16_t bios_cursor_shape() {
    return video().cursor_shape;
}

int bios_video_mode() {
    return video().video_mode;
}
void bios_set_video_mode(int mode) {
    video().video_mode = mode;
    video().cells.fill(make_cell(' ', 0x07));
    video().font.reset();  // a mode set reloads the built-in font
}

// Only the low six bits are kept, so 0x47 is stored as 0x07. The generation goes up even when the
// colour stays the same.
void bios_set_palette_register(int index, std::uint8_t colour) {
    if (index < 0 || index > 15) return;
    video().palette[index] = colour & 0x3F;
    ++video().palette_generation;
}
std::uint8_t bios_palette_register(int index) {
    return index >= 0 && index <= 15 ? video().palette[index] : 0;
}

int bios_display_combination() {
    // The codes of a PS/2 BIOS for the display types 0 to 5.
    static constexpr int code_for_type[] = {1, 2, 5, 4, 7, 8};
    int type = the_machine().display_type;
    return type >= 0 && type <= 5 ? code_for_type[type] : 0;
}

SavedVideoHardware bios_save_video_hardware() {
    return {video().video_mode, video().cursor_shape, video().palette};
}

// The generation moves on instead of returning to an earlier value, so a restored palette still
// counts as a change. Cells, cursor position and font are not part of what is saved.
void bios_restore_video_hardware(const SavedVideoHardware& saved) {
    video().video_mode = saved.video_mode;
    video().cursor_shape = saved.cursor_shape;
    video().palette = saved.palette;
    ++video().palette_generation;
}

}  // namespace tarvo::machine
