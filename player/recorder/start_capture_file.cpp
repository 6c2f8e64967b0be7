// The capture file's first line, the student id, whenever the file is begun.
#include <cstdio>

#include "common/machine/dos_files.h"
#include "common/records/capture_file.h"
#include "common/records/record_append.h"
#include "common/records/record_paths.h"
#include "player/recorder/record_files.h"
#include "player/recorder/recorder_state.h"
#include "player/recorder/unique_record_name.h"

namespace tarvo::player {

namespace {

std::string id_line(std::string_view student_id) {
    return std::string(student_id) + "\n";
}

// A file that was created but never got its id line (a write failed) is
// still empty.
bool is_empty_file(const std::string& path) {
    machine::DosFile file = machine::DosFile::open(path, machine::OpenMode::read);
    return file && std::fgetc(file.stream()) == EOF;
}

}  // namespace

bool start_capture_file() {
    RecorderState& state = recorder_state();
    if (state.capture_file_started) return true;
    if (state.capture_file.empty()) {
        auto created = unique_record_name(records::transaction_directory,
                                          records::capture_extension, state.student_id);
        if (!created) return false;
        state.capture_file = created->name;
        state.capture_file_started =
            records::write_record_text(created->file, id_line(state.student_id));
        return state.capture_file_started;
    }
    std::string path = capture_file_path();
    if (!machine::file_exists(path)) {
        machine::DosFile file = machine::DosFile::open(path, machine::OpenMode::exclusive_create);
        state.capture_file_started = records::write_record_text(file, id_line(state.student_id));
    } else if (is_empty_file(path)) {
        state.capture_file_started = records::append_record_text(path, id_line(state.student_id));
    } else {
        // Another run wrote here, or an earlier try wrote the id line and then failed.
        state.capture_file_started = true;
    }
    return state.capture_file_started;
}

}  // namespace tarvo::player
