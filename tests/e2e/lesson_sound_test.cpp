// The lesson sound through the real host path: the player in a real terminal
// (tmux) sends its prompts to ALSA, whose file plugin (an asoundrc of the
// test, through ALSA_CONFIG_PATH) keeps every sample; a speaking task hears
// a prepared recording through the plugin's file input; labreport's page
// links the kept take and a headless browser loads it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/machine/sound_decoder.h"
#include "common/machine/speech.h"
#include "common/records/recording_file.h"
#include "tests/harness/temp_lab.h"
#include "tests/harness/tmux_session.h"

namespace tarvo::testing {
namespace {

namespace fs = std::filesystem;

// Builds known sounds, lets the real player play and record them through an ALSA device made of
// files, and compares the samples that arrive. ramp makes the test signal and samples_of turns the
// device's raw bytes back into samples. The fixture writes the device's configuration into the lab
// and hands it to each session through the environment. The first two tests play one prompt
// through play_one_prompt; the last follows a spoken answer from the microphone file to the kept
// take, the capture and the report page. Sound runs in real time, so the tests wait for the output
// files to grow before they go on.
std::vector<std::int16_t> ramp(int frames) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames));
    // Climbs by 13 a frame and wraps inside -15000 to 14999: frame 0 gives -15000, frame 2307
    // gives 14991 and frame 2308 gives -14996. As 13 and 30000 share no factor, the pattern
    // repeats only after 30000 frames, so lost or shifted samples show up in a comparison.
    for (int i = 0; i < frames; ++i)
        samples[i] = static_cast<std::int16_t>((i * 13) % 30000 - 15000);
    return samples;
}

std::vector<std::int16_t> samples_of(const std::string& raw) {
    // Two bytes make a sample; an odd byte at the end is dropped.
    std::vector<std::int16_t> samples(raw.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Low byte first: 0x34 0x12 becomes 0x1234. Without the unsigned casts a low byte of 0x80
        // or more would be sign-extended and overwrite the high byte.
        samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(raw[2 * i]) |
                                               (static_cast<unsigned char>(raw[2 * i + 1]) << 8));
    }
    return samples;
}

double rms(const std::vector<std::int16_t>& samples) {
    double sum = 0;
    for (std::int16_t s : samples) sum += double(s) * s;
    // An empty recording counts as silence, which also avoids a division by zero.
    return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

class LessonSoundEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lab.made());
        std::string dir = lab.path().string();
        // The device needs no sound hardware: both directions sit on the null device, playback is
        // copied to out.raw and capture is fed from mic.raw.
        lab.write_dos_text(
            "asoundrc",
            "pcm.tarvo_test { type asym\n"
            " playback.pcm { type file slave.pcm null file \"" +
                dir +
                "/out.raw\" format raw truncate false }\n"
                " capture.pcm { type file slave.pcm null file \"/dev/null\" infile \"" +
                dir + "/mic.raw\" format raw } }\n");
        // The system's configuration is loaded first and the test's file adds tarvo_test to it.
        // SetUp builds this because the path of the lab is known only at run time.
        environment = {"ALSA_CONFIG_PATH=/usr/share/alsa/alsa.conf:" + dir + "/asoundrc"};
    }

    std::vector<std::string> player(const std::vector<std::string>& arguments) const {
        // The device name must match the pcm entry in the asoundrc. The caller's arguments follow
        // it.
        std::vector<std::string> all = {"--sound", "tarvo_test"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return lab.command(built_program("player"), all);
    }

    // Waits until the output file holds `bytes` (the clip is played in real time).
    bool wait_for_output(std::size_t bytes) const {
        // Gives up after 200 pauses of 50 ms, about ten seconds.
        for (int i = 0; i < 200; ++i) {
            std::error_code error;
            // On an error, such as a file not there yet, file_size returns the largest possible
            // number, which would pass the comparison; the test of error rules that out.
            if (fs::file_size(lab / "out.raw", error) >= bytes && !error) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // The plugin, told not to truncate, writes each sound opened after the
    // first into a file of its own: out.raw, out.raw.0001, ...
    std::vector<fs::path> outputs() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(lab.path())) {
            if (entry.path().filename().string().starts_with("out.raw")) found.push_back(entry);
        }
        // Name order is playing order: out.raw sorts before out.raw.0001, so the last entry is the
        // newest sound.
        std::sort(found.begin(), found.end());
        return found;
    }

    // A one-task lesson whose question plays `prompt`, run until the device
    // has heard `samples`, then answered and left.
    void play_one_prompt(const std::string& prompt, std::size_t samples) const {
        lab.write_dos_text("DICTEE.LSN", "@ <NOD> <NOPR>\n#1\n? " + prompt + "Write it:\n+ a\n");
        TmuxSession session(player({"DICTEE.LSN"}), {}, environment);
        ASSERT_TRUE(session.started()) << session.error();
        ASSERT_TRUE(session.wait_for_text("Write it:")) << session.last_screen();
        // Two bytes a sample, less three percent, because spoken prompts vary a little in length.
        // For 11025 samples the wait ends at 21388 of 22050 bytes.
        ASSERT_TRUE(wait_for_output(samples * 2 * 97 / 100));
        // Nothing more comes after the sound has ended.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        session.send_text("a");
        session.send_keys({"Enter"});
        ASSERT_TRUE(session.wait_for_text("Press any key to receive score"))
            << session.last_screen();
        session.send_keys({"Space"});
        session.send_keys({"Escape"});
        ASSERT_TRUE(session.wait_for_text("exit status 0")) << session.last_screen();
    }

    // Replaces a file that is already there, which the last test uses to put its changed page in
    // place.
    void write(const std::string& relative, const std::string& bytes) const {
        fs::create_directories((lab / relative).parent_path());
        FILE* file = std::fopen((lab / relative).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }

    TempLab lab;
    std::vector<std::string> environment;
};

TEST_F(LessonSoundEndToEnd, AWavPromptReachesTheDeviceSampleForSample) {
    std::vector<std::int16_t> samples = ramp(11025);  // half a second
    write("HELLO.WAV", records::make_recording_file({"X", "\\X", "1"}, 22050, 1, samples));
    play_one_prompt("<PLAY HELLO.WAV>", samples.size());
    // Equality covers the length too, so padding or resampling on the way to the device would fail
    // here.
    EXPECT_EQ(samples_of(lab.read(lab / "out.raw")), samples);
}

TEST_F(LessonSoundEndToEnd, ASpeechPromptIsHeardAtItsLength) {
    const std::string text = "Bonjour, comment allez-vous?";
    // Synthesized in the test as well, to learn how many samples the player should send.
    machine::DecodedSound expected = machine::synthesize_speech("fr", text);
    ASSERT_TRUE(expected.ok()) << expected.error;
    play_one_prompt("<SAY fr " + text + ">", expected.clip.samples.size());
    std::vector<std::int16_t> heard = samples_of(lab.read(lab / "out.raw"));
    // Within a few samples: the synthesizer carries a little of one
    // utterance into the next.
    EXPECT_NEAR(double(heard.size()) / double(expected.clip.samples.size()), 1.0, 0.02);
    // Tells speech from silence, which could have the right length as well.
    EXPECT_GT(rms(heard), 300.0);
    EXPECT_GT(heard.size(), 22050u / 2);  // more than half a second of speech
}

TEST_F(LessonSoundEndToEnd, ADictationAndASpokenAnswerAreKeptAndTheReportPlaysTheTake) {
    lab.make_directories(
        {"TARVO/TRANSACT/LOGFILES", "TARVO/RECORDS/ERRORS", "TARVO/CAPTURE/LAB1", "TARVO/LAB1"});
    lab.write_dos_text("TARVO/TRANSACT/ROLL", "ANNA:Anna Berg:LAB1:C1:LOG\n");
    lab.write_dos_text("TARVO/TRANSACT/CLASSES", "Lab one:Mr Smith:C1\n");
    // A quarter of a second, 5512 samples, used as the prompt of both tasks.
    std::vector<std::int16_t> model = ramp(22050 / 4);
    write("TARVO/LAB1/CHAT.WAV", records::make_recording_file({"X", "\\X", "1"}, 22050, 1, model));
    lab.write_dos_text("TARVO/LAB1/DICTEE.LSN",
                       "C  Dictation and speaking\n@ <NOD> <NOPR>\n"
                       "#chat\n? <PLAY CHAT.WAV>Write the word you hear:\n+ chat\n"
                       "#say\n? <PLAY CHAT.WAV><SPEAK 2>Now say it yourself.\n");
    // What the microphone hears: three seconds of a prepared WAV.
    std::vector<std::int16_t> voice = ramp(3 * 22050);
    machine::DecodedSound prepared =
        machine::decode_sound(records::make_recording_file({"X", "\\X", "1"}, 22050, 1, voice));
    ASSERT_TRUE(prepared.ok());
    std::string mic;
    // Written low byte first, the order in which samples_of reads. The file has to be in place
    // before the player opens the microphone.
    for (std::int16_t sample : prepared.clip.samples) {
        mic += static_cast<char>(sample & 0xFF);
        mic += static_cast<char>((sample >> 8) & 0xFF);
    }
    write("mic.raw", mic);
    {
        TmuxSession session(player({}), {}, environment);
        ASSERT_TRUE(session.started()) << session.error();
        ASSERT_TRUE(session.wait_for_text("TARVO ID:")) << session.last_screen();
        session.send_text("ANNA");
        session.send_keys({"Enter"});
        ASSERT_TRUE(session.wait_for_text("Dictation and speaking")) << session.last_screen();
        session.send_keys({"Enter"});
        ASSERT_TRUE(session.wait_for_text("Write the word you hear:")) << session.last_screen();
        // Wrong on purpose, so that the capture has to show a failed attempt before the right one.
        session.send_text("shat");
        session.send_keys({"Enter"});
        // The question comes again with its prompt; F7 plays it once more.
        session.send_keys({"F7"});
        session.send_text("chat");
        session.send_keys({"Enter"});
        ASSERT_TRUE(session.wait_for_text("Now say it yourself.")) << session.last_screen();
        ASSERT_TRUE(session.wait_for_text("F8 Record/Stop")) << session.last_screen();
        session.send_keys({"F8"});
        // The time limit of two seconds ends the take.
        ASSERT_TRUE(session.wait_for_text("Recorded: F3 hear it", std::chrono::seconds(10)))
            << session.last_screen();
        // Counted before F3, so that the file made by the playback can be told from the earlier
        // ones.
        std::size_t sounds = outputs().size();
        session.send_keys({"F3"});
        // Kept once the take has been heard back whole.
        ASSERT_TRUE(session.wait_until([&](const std::string&) {
            // Two seconds at 22050 samples of two bytes are 88200 bytes. The count is tested
            // first, so the last entry is already the new file when its size is read.
            std::vector<fs::path> now = outputs();
            std::error_code error;
            return now.size() > sounds && fs::file_size(now.back(), error) == 2u * 22050 * 2;
        }));
        session.send_keys({"Enter"});
        ASSERT_TRUE(session.wait_for_text("Press any key to receive score"))
            << session.last_screen();
        session.send_keys({"Space"});
        ASSERT_TRUE(session.wait_for_text("You have completed")) << session.last_screen();
        session.send_keys({"Escape"});
        ASSERT_TRUE(session.wait_for_text("Tarvo directory for:")) << session.last_screen();
        session.send_keys({"Escape"});
        ASSERT_TRUE(session.wait_for_text("exit status 0")) << session.last_screen();
    }

    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(lab / "TARVO/SPOKEN")) kept.push_back(entry);
    ASSERT_EQ(kept.size(), 1u);
    std::string take = lab.read(kept[0]);
    std::optional<records::RecordingTags> tags = records::read_recording_tags(take, take.size());
    ASSERT_TRUE(tags);
    EXPECT_EQ(tags->student_id, "ANNA");
    EXPECT_EQ(tags->lesson_path, "\\TARVO\\LAB1\\DICTEE");
    EXPECT_EQ(tags->task_name, "say");
    machine::DecodedSound heard = machine::decode_sound(take);
    ASSERT_TRUE(heard.ok());
    // The microphone offers three seconds, so exactly 44100 samples show that the time limit made
    // the cut. The length is asserted first because the comparison below reads as many samples
    // from voice.
    ASSERT_EQ(heard.clip.samples.size(), 2u * 22050);
    EXPECT_TRUE(std::equal(heard.clip.samples.begin(), heard.clip.samples.end(), voice.begin()));

    std::string name = kept[0].filename().string();
    std::string capture;
    for (const auto& entry : fs::directory_iterator(lab / "TARVO/TRANSACT")) {
        if (entry.path().extension() == ".CAP") capture = lab.read(entry);
    }
    // Both attempts at chat are kept in order, and the spoken answer is captured as the name of
    // its recording.
    EXPECT_NE(capture.find("chat:-:shat\r\nchat:+:chat\r\nsay:+:<RECORDED " + name + ">\r\n"),
              std::string::npos)
        << capture;
    // The device heard the prompt (shown twice, once again with F7, once in
    // the second task), then the take played back.
    std::vector<fs::path> sounds = outputs();
    // Two showings, one F7, the second task's prompt and the playback make five. The assertion
    // also guards the index 4 used below.
    ASSERT_EQ(sounds.size(), 5u);
    EXPECT_EQ(samples_of(lab.read(sounds[0])), model);
    EXPECT_TRUE(std::equal(voice.begin(), voice.begin() + 2 * 22050,
                           samples_of(lab.read(sounds[4])).begin()));

    // labreport's page in a headless browser: the take's <audio> loads.
    fs::create_directories(lab / "report");
    ASSERT_EQ(lab.run("'" TARVO_BIN_DIR "'/labreport --html report/page.html >/dev/null 2>&1"), 0);
    std::string page = lab.read(lab / "report/page.html");
    std::string element =
        "<audio controls preload=\"metadata\" src=\"../TARVO/SPOKEN/" + name + "\"";
    ASSERT_NE(page.find(element), std::string::npos) << page;
    // Without the browser the rest is skipped, after all checks of the records have already run.
    if (lab.run("command -v chromium >/dev/null") != 0) GTEST_SKIP() << "no chromium";
    // Appended after the page, so the audio elements exist when it runs. The result goes into the
    // title, where the dumped document shows it.
    std::string probe =
        "<script>document.querySelectorAll('audio').forEach(function(a){"
        "a.addEventListener('loadedmetadata',function(){document.title='loaded:'+a.duration;});"
        "a.addEventListener('error',function(){document.title='failed';});a.load();});</script>";
    std::string with_probe = page + probe;
    write("report/page.html", with_probe);
    std::string flags =
        "--headless --disable-gpu --no-first-run --disable-background-networking "
        "--disable-component-update --disable-sync --virtual-time-budget=5000 "
        "--user-data-dir=profile";
    // Chromium refuses to start as root with its sandbox on.
    if (geteuid() == 0) flags += " --no-sandbox";
    // timeout returns a non-zero status when the browser hangs, so that fails the assertion
    // instead of blocking the test.
    ASSERT_EQ(lab.run("timeout 60 chromium " + flags +
                      " --dump-dom file://$PWD/report/page.html >dom.html 2>browser.log"),
              0)
        << lab.read(lab / "browser.log");
    std::string dom = lab.read(lab / "dom.html");
    // 44100 samples at 22050 a second last 2 seconds, which JavaScript prints without decimals.
    EXPECT_NE(dom.find("<title>loaded:2</title>"), std::string::npos) << dom.substr(0, 400);
    EXPECT_NE(dom.find("<audio"), std::string::npos);
}

}  // namespace
}  // namespace tarvo::testing
