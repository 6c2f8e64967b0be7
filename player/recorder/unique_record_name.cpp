#include "player/recorder/unique_record_name.h"

#include <algorithm>
#include <cstdio>

#include "common/machine/clock.h"
#include "common/machine/dos_names.h"
#include "common/records/record_append.h"
#include "common/records/record_paths.h"
#include "player/recorder/recorder_state.h"

namespace tarvo::player {

namespace {

// Four characters and at most four hexadecimal digits fill the eight places before the dot in an
// 8.3 name.
constexpr std::size_t prefix_length = 4;

}  // namespace

std::string record_file_name(std::string_view prefix, std::uint16_t counter,
                             std::string_view extension) {
    char digits[8];
    // A 16-bit counter gives at most four digits and a terminator, so the buffer is large enough;
    // 0x00ff becomes "ff".
    std::snprintf(digits, sizeof digits, "%x", static_cast<unsigned>(counter));
    std::string name(prefix);
    name += digits;
    name += '.';
    name += extension;
    return name;
}

std::optional<CreatedRecordFile> create_record_file(std::string_view directory,
                                                    std::string_view prefix,
                                                    std::uint32_t first_counter,
                                                    std::string_view extension,
                                                    std::uint32_t attempts, std::string_view text) {
    // An id is what a roll book line allows: it must not lead the name into
    // another directory.
    if (!records::is_single_file_name(record_file_name(prefix, 0, extension))) return std::nullopt;
    // The name as the directory holds it, upper case as DOS stores every
    // name it makes: the session then reaches its file by that one spelling,
    // which a case-blind file server and a case-sensitive one both answer
    // alike (another spelling is another name to a file server's client).
    auto name_at = [&](std::uint32_t tried) {
        return machine::to_upper_ascii(
            record_file_name(prefix, static_cast<std::uint16_t>(first_counter + tried), extension));
    };
    std::vector<std::string> unsure;
    auto made = records::publish_record_file(directory, name_at, attempts, text, &unsure);
    if (!made) return std::nullopt;
    return CreatedRecordFile{std::move(*made), std::move(unsure)};
}

std::optional<CreatedRecordFile> unique_record_name(std::string_view directory,
                                                    std::string_view extension,
                                                    std::string_view student_id,
                                                    std::string_view text) {
    std::string_view prefix = student_id.substr(0, std::min(student_id.size(), prefix_length));
    auto now = static_cast<std::uint32_t>(machine::calendar_time());
    return create_record_file(directory, prefix, now, extension,
                              recorder_state().record_name_attempts, text);
}

}  // namespace tarvo::player
