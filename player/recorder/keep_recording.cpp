#include "player/recorder/keep_recording.h"

#include "common/machine/dos_files.h"
#include "common/machine/dos_names.h"
#include "common/records/record_paths.h"
#include "common/records/recording_file.h"
#include "player/recorder/unique_record_name.h"

namespace tarvo::player {

std::optional<std::string> keep_recording(const machine::SoundClip& take,
                                          std::string_view student_id, std::string_view lesson,
                                          std::string_view task_name) {
    if (take.empty()) return std::nullopt;
    std::string_view directory = records::recordings_directory;
    if (!machine::directory_exists(directory)) machine::make_directory(directory);
    std::optional<CreatedRecordFile> created =
        unique_record_name(directory, records::recording_extension, student_id);
    if (!created) return std::nullopt;
    records::RecordingTags tags{std::string(student_id), std::string(lesson),
                                std::string(task_name)};
    std::string bytes = records::make_recording_file(tags, take.rate, take.channels, take.samples);
    std::string path = records::path_in(directory, created->name);
    // Binary: written as it stands (the record writers turn line ends into
    // CR LF), flushed to the disk, closed.
    bool written = created->file.write(bytes) && created->file.sync();
    written = created->file.close() && written;
    if (!written) {
        machine::remove_file(path);
        return std::nullopt;
    }
    machine::sync_directory(directory);
    // The name as the directory holds it: DOS names are upper case.
    return machine::to_upper_ascii(created->name);
}

}  // namespace tarvo::player
