/*
 * Finds a device's row in the `output_devices` table, with the first row as the fallback, and
 * reads the command line into `ReportSwitches`, where a later switch replaces an earlier one of
 * its kind.
 */
#include "tools/stureport/output_device.h"

namespace tarvo::tools::stureport {

const OutputDevice& output_device(Device device) {
    for (const OutputDevice& row : output_devices) {
        if (row.device == device) return row;
    }
    return output_devices[0];
}

bool parse_switches(const std::vector<std::string>& arguments, ReportSwitches& switches,
                    std::string& error) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        bool takes_name = argument == "/FILE" || argument == "/CLASS";
        if (takes_name && i + 1 >= arguments.size()) {
            error = argument + " needs a name after it";
            return false;
        }
        if (argument == "/FILE") {
            switches.device = Device::file;
            switches.file_name = arguments[++i];
        } else if (argument == "/CLASS") {
            switches.class_name = arguments[++i];
        } else {
            for (const OutputDevice& row : output_devices) {
                // The file device is left out because it needs a name and is set above; `++i`
                // there keeps that name from being read as a switch.
                if (row.writer != Writer::file && argument == row.switch_name)
                    switches.device = row.device;
            }
        }
    }
    return true;
}

}  // namespace tarvo::tools::stureport
