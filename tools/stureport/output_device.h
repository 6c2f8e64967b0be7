#pragma once
// stureport's output devices: the strings put around bold and underlined
// text, the page length and the writer of each.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::tools::stureport {

enum class Device { plain_screen, ansi_screen, line_printer, hp_printer, ibm_3812, file };
enum class Writer { screen, printer, file };

struct OutputDevice {
    Device device;
    std::string_view switch_name;
    std::string_view bold_on;
    std::string_view bold_off;
    std::string_view underline_on;
    std::string_view underline_off;
    int page_length;  // 0: no pages
    Writer writer;
};

// The ANSI screen shows underline as reverse video; the HP strings are the
// PCL commands for stroke weight bold and medium and for fixed underline on
// and off; the 3812 has one emphasis for both.
// clang-format off
inline constexpr std::array<OutputDevice, 6> output_devices = {{
    {Device::plain_screen, "/CON", " ", " ", " ", " ", 22, Writer::screen},
    {Device::ansi_screen, "/ANSI", "\x1b[1m", "\x1b[0m", "\x1b[7m", "\x1b[0m", 22, Writer::screen},
    {Device::line_printer, "/LINE", "", "", "", "", 66, Writer::printer},
    {Device::hp_printer, "/HP", "\x1b(s3B", "\x1b(s0B", "\x1b&dD", "\x1b&d\x40", 60, Writer::printer},
    {Device::ibm_3812, "/3812", "\033E", "\033F", "\033E", "\033F", 62, Writer::printer},
    {Device::file, "/FILE", " ", " ", " ", " ", 0, Writer::file},
}};
// clang-format on

const OutputDevice& output_device(Device device);

// The command line: the device (the last switch wins), the output file of
// /FILE and the one class of /CLASS.
struct ReportSwitches {
    Device device = Device::plain_screen;
    std::string file_name;
    std::optional<std::string> class_name;
};

// False with `error` set when /FILE or /CLASS has no name after it.
bool parse_switches(const std::vector<std::string>& arguments, ReportSwitches& switches,
                    std::string& error);

}  // namespace tarvo::tools::stureport
