#pragma once
// The unique name probe of transaction and capture files: up to the first
// four characters of the student id, the time in seconds as a counter (its
// low 16 bits in lower-case hexadecimal without leading zeros), the
// extension. The probe creates the file in the same step as it tries the
// name (an exclusive create), so two players can never share a file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/machine/dos_files.h"
#include "player/recorder/recorder_state.h"

namespace tarvo::player {

struct CreatedRecordFile {
    std::string name;       // the 8.3 name in the directory
    machine::DosFile file;  // open for writing, empty
};

// `<prefix><counter in %x>.<extension>`.
std::string record_file_name(std::string_view prefix, std::uint16_t counter,
                             std::string_view extension);

// Creates the first free name from `first_counter` on in `directory`. None
// when the prefix cannot be part of a file name, when a create fails for any
// other reason than a taken name, or when `attempts` names were all taken.
std::optional<CreatedRecordFile> create_record_file(std::string_view directory,
                                                    std::string_view prefix,
                                                    std::uint32_t first_counter,
                                                    std::string_view extension,
                                                    std::uint32_t attempts = record_name_count);

// The probe for the student `student_id` at the current time, over every
// counter value (RecorderState::record_name_attempts).
std::optional<CreatedRecordFile> unique_record_name(std::string_view directory,
                                                    std::string_view extension,
                                                    std::string_view student_id);

}  // namespace tarvo::player
