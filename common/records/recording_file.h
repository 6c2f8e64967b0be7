#pragma once
// A student's spoken answer as the player keeps it: a WAV file (16-bit PCM)
// whose INFO list names the student, the lesson and the task, so a report
// can find every recording of a task without any other index. The file is
// written whole before it is closed; one that ends short was cut by a crash
// and is not a recording.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::records {

// Where the recordings are kept.
inline constexpr std::string_view recordings_directory = "\\tarvo\\spoken";
inline constexpr std::string_view recording_extension = "WAV";

// The captured response of a speaking task: `<RECORDED name.WAV>`, or
// `<RECORDED>` when the take could not be kept (or single-lesson mode).
std::string recorded_response(std::string_view file_name);
// Whether a captured response is that of a speaking task (never judged).
bool is_recorded_response(std::string_view response);

struct RecordingTags {
    std::string student_id;
    std::string lesson_path;  // the key of the lesson's records, "\TARVO\C1\VERBS"
    std::string task_name;
};

// The file's bytes: mono or interleaved samples at `rate`.
std::string make_recording_file(const RecordingTags& tags, int rate, int channels,
                                const std::vector<std::int16_t>& samples);

// How much of a file's start holds its tags (they come before the samples).
inline constexpr std::size_t recording_head_size = 4096;

// The tags of a complete recording file of `file_size` bytes from its first
// bytes `head` (all of it, or at least recording_head_size); none for
// anything else, a file cut short included.
std::optional<RecordingTags> read_recording_tags(std::string_view head, std::uint64_t file_size);

}  // namespace tarvo::records
