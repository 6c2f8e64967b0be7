// The recording file: its tags read back from its first bytes, and a file
// cut short or of another kind refused.
#include "common/records/recording_file.h"

#include <gtest/gtest.h>

#include "common/machine/sound_decoder.h"

namespace tarvo::records {
namespace {

TEST(RecordingFile, TagsAndSamplesComeBack) {
    std::vector<std::int16_t> samples;
    // The values run from -40000 to 49997 and wrap in the cast to 16 bits: the first, -40000,
    // becomes 25536. The samples therefore take both signs and jump between the extremes, which a
    // wrong sign or byte order would not survive.
    for (int i = 0; i < 30000; ++i) samples.push_back(static_cast<std::int16_t>(i * 3 - 40000));
    RecordingTags tags{"OLGA1", "\\TARVO\\RUSS\\DIKT", "t5"};
    std::string file = make_recording_file(tags, 22050, 1, samples);

    // Only the head of the file is passed, with the full size beside it. The tags can thus be read
    // without loading the samples, and the length can still be checked.
    std::optional<RecordingTags> read =
        read_recording_tags(std::string_view(file).substr(0, recording_head_size), file.size());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->student_id, "OLGA1");
    EXPECT_EQ(read->lesson_path, "\\TARVO\\RUSS\\DIKT");
    EXPECT_EQ(read->task_name, "t5");
    machine::DecodedSound decoded = machine::decode_sound(file);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    EXPECT_EQ(decoded.clip.rate, 22050);
    EXPECT_EQ(decoded.clip.samples, samples);
}

TEST(RecordingFile, WhatIsNoCompleteRecordingHasNoTags) {
    std::string file = make_recording_file({"A", "\\TARVO\\L", "1"}, 8000, 1, {1, 2, 3, 4});
    struct Case {
        const char* name;
        std::string bytes;
        // The size the reader is told; 0 stands for the length of bytes, which suits a file built
        // inside the table.
        std::uint64_t size;
    };
    const Case cases[] = {
        {"cut short", file.substr(0, file.size() - 2), file.size() - 2},
        {"longer than it says", file + "xx", file.size() + 2},
        {"another file", "RIFF....AVI LIST", 16},
        {"empty", "", 0},
        {"no student", make_recording_file({"", "\\TARVO\\L", "1"}, 8000, 1, {1}), 0},
    };
    for (const Case& c : cases) {
        std::uint64_t size = c.size ? c.size : c.bytes.size();
        EXPECT_FALSE(read_recording_tags(c.bytes, size)) << c.name;
    }
}

TEST(RecordingFile, TheCapturedResponseNamesTheTake) {
    EXPECT_EQ(recorded_response("ANNAF104.WAV"), "<RECORDED ANNAF104.WAV>");
    EXPECT_EQ(recorded_response(""), "<RECORDED>");
    // After the word comes either the closing bracket or a space and a name, and the bracket must
    // be there: an X in that place or a missing end makes it an ordinary response.
    const std::pair<std::string_view, bool> responses[] = {
        {"<RECORDED ANNAF104.WAV>", true},
        {"<RECORDED>", true},
        {"<RECORDEDX>", false},
        {"<RECORDED", false},
        {"recorded", false},
        {"<GIVEUP>", false},
        {"<RECORDED x", false},
    };
    for (auto [response, recorded] : responses) {
        EXPECT_EQ(is_recorded_response(response), recorded) << response;
    }
}

}  // namespace
}  // namespace tarvo::records
