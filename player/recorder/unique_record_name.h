#pragma once
// The unique name probe of transaction and capture files: up to the first
// four characters of the student id, the time in seconds as a counter (its
// low 16 bits in lower-case hexadecimal without leading zeros), the
// extension; the file is made, and known to the session, by that name in
// upper case, as DOS stores every name it makes. The probe makes the file whole in the same step as
// it takes the name (record_append.h: published without replacing any file), so two players can
// never share a file, even where an exclusive create is not one step on the file server.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "player/recorder/recorder_state.h"

namespace tarvo::player {

struct CreatedRecordFile {
    std::string name;  // the 8.3 name in the directory: upper case
    // Names passed over that may hold the same text all the same
    // (records::publish_record_file).
    std::vector<std::string> unsure;
};

// `<prefix><counter in %x>.<extension>`.
std::string record_file_name(std::string_view prefix, std::uint16_t counter,
                             std::string_view extension);

// Makes the first free name from `first_counter` on in `directory`, holding
// `text` (with "\n" line ends). None when the prefix cannot be part of a
// file name, when the file cannot be written, or when `attempts` names were
// all taken.
std::optional<CreatedRecordFile> create_record_file(std::string_view directory,
                                                    std::string_view prefix,
                                                    std::uint32_t first_counter,
                                                    std::string_view extension,
                                                    std::uint32_t attempts = record_name_count,
                                                    std::string_view text = {});

// The probe for the student `student_id` at the current time, over every
// counter value (RecorderState::record_name_attempts).
std::optional<CreatedRecordFile> unique_record_name(std::string_view directory,
                                                    std::string_view extension,
                                                    std::string_view student_id,
                                                    std::string_view text);

}  // namespace tarvo::player
