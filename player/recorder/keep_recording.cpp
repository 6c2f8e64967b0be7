#include "player/recorder/keep_recording.h"

#include "common/machine/dos_files.h"
#include "common/records/record_paths.h"
#include "common/records/recording_file.h"
#include "player/recorder/record_files.h"
#include "player/recorder/unique_record_name.h"

namespace tarvo::player {

std::optional<std::string> keep_recording(const machine::SoundClip& take,
                                          std::string_view student_id, std::string_view lesson,
                                          std::string_view task_name) {
    if (take.empty()) return std::nullopt;
    std::string directory = on_server(records::recordings_directory);
    if (!machine::directory_exists(directory)) machine::make_directory(directory);
    // The recorder's probe makes the name ours (empty: its files are text,
    // a take is not); the take is then written into it as it stands,
    // flushed to the disk and closed.
    std::optional<CreatedRecordFile> created =
        unique_record_name(directory, records::recording_extension, student_id, "");
    if (!created) return std::nullopt;
    records::RecordingTags tags{std::string(student_id), std::string(lesson),
                                std::string(task_name)};
    std::string bytes = records::make_recording_file(tags, take.rate, take.channels, take.samples);
    std::string path = records::path_in(directory, created->name);
    machine::DosFile file = machine::DosFile::open(path, machine::OpenMode::write);
    bool written = file && file.write(bytes) && file.sync();
    written = file.close() && written;
    if (!written) {
        machine::remove_file(path);
        return std::nullopt;
    }
    machine::sync_directory(directory);
    return created->name;
}

}  // namespace tarvo::player
