#include "player/display/colour_settings.h"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "common/machine/bios_video.h"
#include "common/machine/dos_files.h"
#include "lesson/edition.h"

namespace tarvo::player {

namespace {

constexpr PaletteTable general_default_palette = {0,  9,  9,  9,  63, 43, 9,  59,
                                                  63, 62, 18, 25, 8,  62, 40, 0};
// The Russian edition's underline text is black on its light background.
constexpr int russian_underline_entry = 10;

// The settings file is read as the C library's line reader with a buffer of
// 128 would: a longer line arrives as pieces of 127 characters.
constexpr std::size_t max_line_length = 127;

constexpr std::string_view section_start = "display = ";
constexpr std::string_view ega_header = "display = ega";
constexpr std::string_view vga_header = "display = vga";
constexpr std::string_view cga_header = "display = cga";

// The key of each item, in the item order; the blanks are part of the key.
constexpr std::array<std::string_view, colour_items> item_keys = {
    "normal text = ",  "bold text = ",     "underline text = ", "reverse text = ",
    "window title = ", "active border = ", "passive border = ",
};

constexpr int mcga_colour_display = 12;

// A decimal number as the C library's %d reads one: blanks first, then an
// optional sign and digits. Advances `text` past it.
std::optional<int> read_decimal(std::string_view& text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (begin != end && *begin == '+') ++begin;
    int value = 0;
    auto [past, error] = std::from_chars(begin, end, value);
    if (error != std::errc()) return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(past - text.data()));
    return value;
}

// "%d,%d" after an EGA/VGA key: foreground, then background.
void read_palette_item(int item, std::string_view values) {
    std::optional<int> foreground = read_decimal(values);
    if (!foreground || values.empty() || values.front() != ',') return;
    values.remove_prefix(1);
    std::optional<int> background = read_decimal(values);
    if (!background) return;
    palette_table()[foreground_entry(item)] = static_cast<std::uint8_t>(*foreground & 0x3F);
    palette_table()[background_entry(item)] = static_cast<std::uint8_t>(*background & 0x3F);
}

// "%d" after a CGA key: the attribute byte.
void read_attribute_item(int item, std::string_view values) {
    std::optional<int> attribute = read_decimal(values);
    if (!attribute) return;
    machine::video_settings().set_attribute(colour_item_attributes[item],
                                            static_cast<std::uint8_t>(*attribute & 0xFF));
}

void read_item_line(std::string_view line) {
    for (int item = 0; item < colour_items; ++item) {
        if (!line.starts_with(item_keys[item])) continue;
        std::string_view values = line.substr(item_keys[item].size());
        if (has_palette_settings()) {
            read_palette_item(item, values);
        } else {
            read_attribute_item(item, values);
        }
        return;
    }
}

bool selects_section(std::string_view line) {
    if (has_palette_settings()) return line.starts_with(ega_header) || line.starts_with(vga_header);
    return line.starts_with(cga_header);
}

// The file's lines as the fixed-size reader sees them.
class SettingsLines {
public:
    explicit SettingsLines(machine::DosFile& file) : file_(file) {}
    bool next(std::string& line) {
        if (rest_.empty()) {
            if (!file_.read_line(rest_)) return false;
        }
        std::size_t length = std::min(rest_.size(), max_line_length);
        line = rest_.substr(0, length);
        rest_.erase(0, length);
        return true;
    }

private:
    machine::DosFile& file_;
    std::string rest_;
};

}  // namespace

PaletteTable& palette_table() {
    static PaletteTable table = general_default_palette;
    return table;
}

PaletteTable default_palette_table() {
    PaletteTable table = general_default_palette;
    if (is_russian_edition()) table[russian_underline_entry] = 0;
    return table;
}

bool has_palette_settings() {
    int type = machine::video_settings().display_type;
    return (type == 3 || type == 5) && machine::bios_display_combination() != mcga_colour_display;
}

bool has_colour_settings() {
    return machine::video_settings().display_type == 1 || has_palette_settings();
}

bool read_colour_settings() {
    machine::DosFile file = machine::DosFile::open("tarvo.ini", machine::OpenMode::read);
    if (!file) return false;
    SettingsLines lines(file);
    std::string line;
    bool found = false;
    while (!found && lines.next(line)) found = selects_section(line);
    if (!found) return false;
    while (lines.next(line) && !line.starts_with(section_start)) read_item_line(line);
    return true;
}

void set_palette_register(int i) {
    if (i < 0 || i > 15) return;
    machine::bios_set_palette_register(i, palette_table()[i]);
}

void set_up_display() {
    palette_table() = default_palette_table();
    if (!has_colour_settings()) return;
    read_colour_settings();
    if (!has_palette_settings()) return;
    // Registers 0 and 15 keep the display's own black and white.
    for (int i = 1; i <= 14; ++i) set_palette_register(i);
}

}  // namespace tarvo::player
