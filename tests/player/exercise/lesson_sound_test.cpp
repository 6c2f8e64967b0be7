// The lesson's sound on the test machine: dictation prompts played while the
// student types, the replay and stop keys, DELAY END, speech, speaking tasks
// and what happens where there is no sound device.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/machine/charset.h"
#include "common/machine/clock.h"
#include "common/machine/keyboard.h"
#include "common/machine/sound_decoder.h"
#include "common/machine/speech.h"
#include "common/records/recording_file.h"
#include "player/base/session.h"
#include "player/directives/directive_context.h"
#include "player/directives/lesson_settings.h"
#include "player/directives/sound_prompts.h"
#include "player/exercise/run_task.h"
#include "player/recorder/capture_list.h"
#include "tests/harness/lesson_fixture.h"
#include "tests/player/exercise/task_run_fixture.h"

namespace tarvo::testing {
namespace {

using namespace player;
namespace keys = machine::keys;

// A mono WAV of `frames` samples counting up, so any cut or shift shows.
std::string ramp_wav(int frames, int rate = 8000) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames));
    // Sample 0 is -20000, sample 1 is -19993, and so on in steps of 7. After sample 7538 (32766)
    // the cast wraps, so sample 7539 is -32763. As 7 is odd, no value comes back within 65536
    // samples.
    for (int i = 0; i < frames; ++i) samples[i] = static_cast<std::int16_t>(i * 7 - 20000);
    return records::make_recording_file({"X", "\\TARVO\\X", "1"}, rate, 1, samples);
}

// Sent through the decoder like a lesson's file, so that a test compares clips that were decoded
// in the same way.
machine::SoundClip ramp_clip(int frames, int rate) {
    return machine::decode_sound(ramp_wav(frames, rate)).clip;
}

class LessonSoundTest : public TaskRunFixture {
protected:
    // The clips given to the test sound device, in the order they were played since its last
    // reset.
    const std::vector<machine::SoundClip>& played() const { return machine_.sound->played(); }
};

TEST_F(LessonSoundTest, ADictationPlaysItsFileAndJudgesTheTypedAnswers) {
    write_file("HELLO.WAV", ramp_wav(16000));
    answer("bonjur");
    answer("bonjour");
    EXPECT_EQ(run_first("#1\n? <PLAY HELLO.WAV>Write what you hear:\n+ bonjour\n"),
              TaskOutcome::answered_at(2));
    // The prompt plays each time the question is shown: at each attempt.
    ASSERT_EQ(played().size(), 2u);
    EXPECT_EQ(played()[0].samples, ramp_clip(16000, 8000).samples);
    EXPECT_EQ(played()[0].rate, 8000);
    EXPECT_NE(screen_text().find("Write what you hear:"), std::string::npos);
    // A capture reads task name, answer, score: the wrong spelling scores 0 at the first attempt
    // and the right one 1 at the second.
    EXPECT_EQ(captures(), (std::vector<std::string>{"1:bonjur:0", "1:bonjour:1"}));
}

TEST_F(LessonSoundTest, KeysWhileAPromptPlays) {
    struct Case {
        const char* name;
        std::vector<machine::KeyWord> keys;
        std::size_t plays;
        int stops;
    };
    // F7 starts the prompt again without counting as a stop. Esc would bring up "Really exit?" in
    // a silent question, but while a prompt plays it only ends the sound. With no extra key,
    // typing the answer neither stops nor repeats it.
    const Case cases[] = {
        {"F7 plays the prompt again", {keys::function_key(7)}, 2, 0},
        {"Esc stops it and asks nothing", {keys::escape}, 1, 1},
        {"typing goes on while it plays", {}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lesson, the unread keys and the device's counts of the former case must all go, or
        // its plays and stops would be added to this one's.
        close();
        machine_.keyboard->clear();
        // 80000 frames at 8000 a second. The keys are queued without a wait, so they arrive long
        // before the prompt could end by itself.
        write_file("HELLO.WAV", ramp_wav(80000));  // ten seconds
        machine_.sound->reset();
        for (machine::KeyWord key : c.keys) type_keys({key});
        answer("oui");
        EXPECT_EQ(run_first("#1\n? <PLAY HELLO.WAV>Listen\n+ oui\n"), TaskOutcome::answered_at(1));
        EXPECT_EQ(played().size(), c.plays);
        EXPECT_EQ(machine_.sound->stops(), c.stops);
        EXPECT_EQ(screen_text().find("Really exit?"), std::string::npos);
    }
}

TEST_F(LessonSoundTest, APromptInTheDirectionsOrTheTextPlaysOnceATask) {
    const std::string_view tasks[] = {
        "#1\n! <PLAY HELLO.WAV>Listen\n? Write it\n+ oui\n",
        "#1\n/ <PLAY HELLO.WAV>Listen\n? Write it\n+ oui\n",
    };
    for (std::string_view task : tasks) {
        SCOPED_TRACE(task);
        close();
        machine_.keyboard->clear();
        machine_.sound->reset();
        write_file("HELLO.WAV", ramp_wav(800));
        // The directions wait for Space before the question.
        if (task.find('!') != std::string_view::npos) type_keys({keys::space});
        // The wrong answer forces a second attempt. A prompt in the question line would play again
        // there, so one play in all shows that directions and text are not repeated.
        answer("non");
        answer("oui");
        EXPECT_EQ(run_first(task), TaskOutcome::answered_at(2));
        EXPECT_EQ(played().size(), 1u);
    }
}

TEST_F(LessonSoundTest, ALessonStartedAloneFindsItsSoundBesideItsScript) {
    write_file("TARVO/LAB1/HELLO.WAV", ramp_wav(800));
    // Three spellings of the same script: backslashes, a drive letter in front, and forward
    // slashes. Each must lead to the directory TARVO/LAB1, where the sound lies.
    const char* scripts[] = {"TARVO\\LAB1\\DICTEE.LSN", "O:\\TARVO\\LAB1\\DICTEE.LSN",
                             "TARVO/LAB1/DICTEE.LSN"};
    for (const char* script : scripts) {
        set_lone_lesson_script(script);
        EXPECT_TRUE(load_sound_prompt("HELLO.WAV").ok()) << script;
    }
    // Without a directory part the script no longer points to TARVO/LAB1, so the sound there is
    // not found.
    set_lone_lesson_script("DICTEE.LSN");
    EXPECT_FALSE(load_sound_prompt("HELLO.WAV").ok());
    set_lone_lesson_script("");
}

TEST_F(LessonSoundTest, DelayEndWaitsForTheSoundToEnd) {
    write_file("HELLO.WAV", ramp_wav(16000));  // two seconds
    answer("oui");
    // The clock is reset just before the run, so that only the waiting done by the task is
    // measured.
    machine_.clock->reset_waited();
    EXPECT_EQ(run_first("#1\n? <PLAY HELLO.WAV><DELAY END>Listen\n+ oui\n"),
              TaskOutcome::answered_at(1));
    // 16000 frames at 8000 a second last two seconds. The upper bound leaves a tenth for waiting
    // in steps, yet is too tight for the sound to be waited out twice.
    EXPECT_GE(machine_.clock->waited_ns(), 2'000'000'000ULL);
    EXPECT_LT(machine_.clock->waited_ns(), 2'200'000'000ULL);
}

TEST_F(LessonSoundTest, SpeechIsSpokenInTheNamedVoice) {
    answer("oui");
    EXPECT_EQ(run_first("#1\n? <SAY fr Bonjour, je m'appelle Marie.>Listen\n+ oui\n"),
              TaskOutcome::answered_at(1));
    ASSERT_EQ(played().size(), 1u);
    // The first word of SAY names the voice and the rest is spoken. The exact length is up to the
    // synthesizer, so only a range that suits one short sentence is checked.
    EXPECT_GT(played()[0].milliseconds(), 800u);
    EXPECT_LT(played()[0].milliseconds(), 6000u);
}

TEST_F(LessonSoundTest, ASoundThatCannotPlayLeavesOneLineAndTheLessonGoesOn) {
    struct Case {
        const char* name;
        std::string_view task;
        // The reason the device gives for failing; left empty, the device works and the fault lies
        // in the file or the voice.
        std::string_view device_failure;
        std::string_view line;
    };
    // LESSON.LSN can be read but holds no sound, which sets its message apart from that of the
    // missing file. Two of the expected lines stop before the closing bracket, so the detail that
    // follows is not checked.
    const Case cases[] = {
        {"no device", "#1\n? <PLAY HELLO.WAV>Listen <PLAY HELLO.WAV>\n+ oui\n", "no sound device",
         "The sound cannot be played (no sound device)"},
        {"missing file", "#1\n? <PLAY GONE.WAV>Listen\n+ oui\n", "",
         "The sound cannot be played (cannot read"},
        {"not a sound", "#1\n? <PLAY LESSON.LSN>Listen\n+ oui\n", "",
         "The sound cannot be played (not a sound file"},
        {"unknown voice", "#1\n? <SAY xx-none Hello>Listen\n+ oui\n", "",
         "The sound cannot be played (the speech synthesizer has no voice \"xx-none\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        close();
        machine_.keyboard->clear();
        clear_frames();
        write_file("HELLO.WAV", ramp_wav(800));
        machine_.sound->reset();
        if (!c.device_failure.empty()) machine_.sound->fail(std::string(c.device_failure));
        answer("oui");
        // The answer still scores at the first attempt: a failed sound costs the student nothing,
        // and the text beside the prompt stays on the screen.
        EXPECT_EQ(run_first(c.task), TaskOutcome::answered_at(1));
        EXPECT_TRUE(any_screen_has(c.line));
        EXPECT_NE(screen_with("Listen").find("Listen"), std::string::npos);
    }
}

TEST_F(LessonSoundTest, ASpeakingTaskRecordsPlaysBackAndKeepsTheLastTake) {
    // Only the parent directory is made here; SPOKEN has to come into being when the take is kept.
    make_directory("TARVO");
    // Five seconds are fed and the two takes use three, so the input does not run dry in either.
    machine::SoundClip voice = ramp_clip(5 * machine::recording_rate, machine::recording_rate);
    machine_.sound->feed(voice);
    // Record one take, record again, hear it, hear the model, keep it.
    type_keys({keys::function_key(8)});
    wait_ms(1000);
    type_keys({keys::function_key(8), keys::function_key(8)});
    wait_ms(2000);
    // F8 both starts and stops, so this one ends the second take. F3 then plays the take, F7 the
    // prompt, and Enter keeps the take and ends the task.
    type_keys({keys::function_key(8), keys::function_key(3), keys::function_key(7), keys::enter});
    // Opened by hand instead of through run_first, because the session's student and lesson must
    // be set between opening the lesson and running the task.
    TaskRecord* task = open(std::string(header) + "#7\n? <SAY fr Bonjour><SPEAK 4>Say it\n");
    ASSERT_NE(task, nullptr);
    session.recording_on = true;
    session.log_answers = true;
    session.student_id = "ANNA2";
    session.selected_lesson = {"\\TARVO\\FRENCH", "DICTEE"};
    EXPECT_EQ(run_task(session, *task), TaskOutcome::answered_at(1));
    session.recording_on = false;

    // The prompt, the take, the prompt again.
    ASSERT_EQ(played().size(), 3u);
    // Two seconds are the second take alone: the first would give one second, and the two joined
    // would give three.
    EXPECT_EQ(played()[1].frames(), 2u * machine::recording_rate);
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(host_path("TARVO/SPOKEN"))) {
        kept.push_back(entry.path());
    }
    // Two takes were made but one file is there, so the first was not kept.
    ASSERT_EQ(kept.size(), 1u);
    std::string name = kept[0].filename().string();
    EXPECT_TRUE(name.starts_with("ANNA")) << name;
    EXPECT_TRUE(name.ends_with(".WAV")) << name;
    std::string bytes = read_file("TARVO/SPOKEN/" + name);
    std::optional<records::RecordingTags> tags = records::read_recording_tags(bytes, bytes.size());
    ASSERT_TRUE(tags);
    EXPECT_EQ(tags->student_id, "ANNA2");
    // The tag joins the selected lesson's directory and name with a backslash.
    EXPECT_EQ(tags->lesson_path, "\\TARVO\\FRENCH\\DICTEE");
    EXPECT_EQ(tags->task_name, "7");
    // What was saved is sample for sample what the student heard on F3.
    EXPECT_EQ(machine::decode_sound(bytes).clip.samples, played()[1].samples);
    EXPECT_EQ(captures(), (std::vector<std::string>{"7:<RECORDED " + name + ">:1"}));
}

TEST_F(LessonSoundTest, ARecordingEndsAtTheTimeLimit) {
    machine_.sound->feed(ramp_clip(10 * machine::recording_rate, machine::recording_rate));
    // There is no second F8: the limit of 3 seconds has to stop the recording during the wait of
    // 5. Ten seconds are fed, so the end of the input cannot be what stops it.
    type_keys({keys::function_key(8)});
    wait_ms(5000);
    type_keys({keys::function_key(3), keys::enter});
    EXPECT_EQ(run_first("#1\n? <SPEAK 3>Say it\n"), TaskOutcome::answered_at(1));
    ASSERT_EQ(played().size(), 1u);
    EXPECT_EQ(played()[0].frames(), 3u * machine::recording_rate);
    EXPECT_TRUE(any_screen_has("Recorded: F3 hear it"));
}

TEST_F(LessonSoundTest, EnterBeforeAnyTakeAsksForOne) {
    machine_.sound->feed(ramp_clip(machine::recording_rate, machine::recording_rate));
    // The first Enter finds no take and is turned away with a message. The second comes half a
    // second into the recording, with no F8 before it, and both ends the take and keeps it. The
    // result is still the first attempt, so the early Enter was not counted as one.
    type_keys({keys::enter, keys::function_key(8)});
    wait_ms(500);
    type_keys({keys::enter});
    EXPECT_EQ(run_first("#1\n? <SPEAK>Say it\n"), TaskOutcome::answered_at(1));
    EXPECT_TRUE(any_screen_has("Record your answer first"));
}

TEST_F(LessonSoundTest, TheLessonTimeLimitEndsASpeakingTask) {
    machine_.sound->feed(ramp_clip(machine::recording_rate, machine::recording_rate));
    TaskRecord* task = open(std::string(header) + "#1\n? <SPEAK 60>Say it\n");
    ASSERT_NE(task, nullptr);
    // The lesson has 30 seconds left and the task allows 60, so during the wait of 40 the lesson's
    // limit is the one that strikes.
    set_lesson_deadline(machine::calendar_time() + 30);
    type_keys({keys::function_key(8)});
    wait_ms(40'000);
    type_keys({keys::enter});  // answers the time-out prompt
    EXPECT_EQ(run_task(session, *task), TaskEnd::time_expired);
    EXPECT_TRUE(any_screen_has("TIME HAS EXPIRED"));
    EXPECT_EQ(captures(), (std::vector<std::string>{"1:TIME EXPIRED:0"}));
    // Running out of time must stop the device too, or it would go on recording after the task has
    // ended.
    EXPECT_FALSE(machine_.sound->recording());
}

TEST_F(LessonSoundTest, WithoutADeviceASpeakingTaskIsPassedOverUnscored) {
    machine_.sound->fail("no sound device");
    // Queued beforehand for the notice that the task shows; without it the run would have no key
    // to go on with.
    type_keys({keys::space});  // read, the student goes on
    EXPECT_EQ(run_first("#1\n? <SPEAK 5>Say it\n"), TaskEnd::no_answers);
    EXPECT_TRUE(
        any_screen_has("TARVO cannot record here: this task is passed over (no sound device)"));
    EXPECT_TRUE(any_screen_has("Press SPACE bar to continue"));
    // No capture at all, not even one with score 0: the student is not marked down for a machine
    // that cannot record.
    EXPECT_TRUE(captures().empty());
}

// The Russian edition's lessons hold Cyrillic in its screen font's bytes:
// SAY speaks the letters those bytes show.
TEST(SpeechOfScreenText, TheCyrillicFontsBytesAreSpokenAsTheirLetters) {
    // A plain TEST has no fixture to set up a machine, so it installs its own.
    machine::install_test_machine();
    machine::the_machine().character_set = machine::CharacterSet::cyrillic;
    std::string screen;
    for (char32_t letter : std::u32string(U"Доброе утро")) {
        std::optional<std::uint8_t> byte =
            machine::byte_for_glyph(letter, machine::CharacterSet::cyrillic);
        // Checked before the byte is used. The blank between the two words goes through the same
        // look-up as the letters.
        ASSERT_TRUE(byte);
        screen += static_cast<char>(*byte);
    }
    // The first call gets the screen font's bytes and the second the same words in UTF-8. They can
    // only come out alike if speak_prompt turns the bytes back into letters by the machine's
    // character set.
    machine::DecodedSound spoken = speak_prompt("ru", screen);
    machine::DecodedSound expected = machine::synthesize_speech("ru", "Доброе утро");
    ASSERT_TRUE(spoken.ok()) << spoken.error;
    ASSERT_TRUE(expected.ok()) << expected.error;
    // The synthesizer carries a little of one utterance into the next: the
    // same text comes out within a few samples of the same length.
    double ratio = double(spoken.clip.samples.size()) / double(expected.clip.samples.size());
    // Lengths are compared, not samples: for 20000 expected samples, 19600 to 20400 pass.
    EXPECT_NEAR(ratio, 1.0, 0.02);
    // The character set belongs to the shared machine, so it is put back for whatever runs next.
    machine::the_machine().character_set = machine::CharacterSet::cp437;
}

}  // namespace
}  // namespace tarvo::testing
