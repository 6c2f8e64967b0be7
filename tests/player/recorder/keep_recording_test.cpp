// Keeping a speaking task's take: two students whose IDs share their first
// four characters, in the same second, get a file each, whole and tagged.
#include "player/recorder/keep_recording.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/machine/sound_decoder.h"
#include "common/records/recording_file.h"
#include "tests/player/recorder/recorder_fixture.h"

namespace tarvo::testing {
namespace {

class KeepRecordingTest : public RecorderFixture {};

TEST_F(KeepRecordingTest, StudentsSharingAPrefixInOneSecondGetAFileEach) {
    make_directory("tarvo");
    // A name the probe tries first is taken already.
    make_directory("tarvo/spoken");
    write_file("tarvo/spoken/ANNA5678.WAV", "someone else's");
    machine::SoundClip take{8000, 1, {1, -2, 3, -4, 5}};
    std::vector<std::string> names;
    for (const char* id : {"ANNA1", "ANNA2", "ANNA1"}) {
        std::optional<std::string> name = player::keep_recording(take, id, "\\TARVO\\L\\X", "t1");
        ASSERT_TRUE(name) << id;
        names.push_back(*name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"ANNA5679.WAV", "ANNA567A.WAV", "ANNA567B.WAV"}));
    EXPECT_EQ(read_file("tarvo/spoken/ANNA5678.WAV"), "someone else's");
    const char* owners[] = {"ANNA1", "ANNA2", "ANNA1"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string bytes = read_file("tarvo/spoken/" + names[i]);
        std::optional<records::RecordingTags> tags =
            records::read_recording_tags(bytes, bytes.size());
        ASSERT_TRUE(tags) << names[i];
        EXPECT_EQ(tags->student_id, owners[i]);
        EXPECT_EQ(tags->lesson_path, "\\TARVO\\L\\X");
        EXPECT_EQ(machine::decode_sound(bytes).clip.samples, take.samples);
    }
}

TEST_F(KeepRecordingTest, NothingIsKeptOfAnEmptyTakeOrAnIdThatIsNoName) {
    make_directory("tarvo");
    EXPECT_FALSE(player::keep_recording({8000, 1, {}}, "ANNA", "\\TARVO\\L\\X", "t1"));
    EXPECT_FALSE(player::keep_recording({8000, 1, {1}}, "..\\..", "\\TARVO\\L\\X", "t1"));
}

}  // namespace
}  // namespace tarvo::testing
