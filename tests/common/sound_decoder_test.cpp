// Sound files read into clips: every format a lesson may use, written here
// with libsndfile and read back through the player's decoder.
#include "common/machine/sound_decoder.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tarvo::machine {
namespace {

// Half a second of a 440 Hz tone as a file of `format`.
std::string tone_file(int format, int rate, const std::vector<std::int16_t>& samples) {
    // The process id in the name keeps test processes running side by side from overwriting each
    // other's file.
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("tarvo-tone-" + std::to_string(getpid()) + ".snd");
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // An empty result tells the caller that libsndfile could not write this format; its assertion
    // stops the test there.
    if (!file) return {};
    sf_write_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    // Closing completes the header and writes out what the encoder still holds, so it has to come
    // before the file is read back.
    sf_close(file);
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::filesystem::remove(path);
    return bytes.str();
}

TEST(SoundDecoder, ReadsEveryFormatALessonMayPlay) {
    struct Case {
        const char* name;
        int format;
        int rate;
        // True for lossless formats, whose samples must come back unchanged; for the others only
        // the length is compared.
        bool exact;
    };
    // Opus has a rate of its own because it works at a few fixed rates, 48000 among them and 22050
    // not.
    const Case cases[] = {
        {"WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, true},
        {"FLAC", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 22050, true},
        {"Ogg Vorbis", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 22050, false},
        {"Opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000, false},
        {"MP3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 22050, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Half a second: 11025 samples at 22050 Hz, 24000 at 48000 Hz.
        std::vector<std::int16_t> samples(static_cast<std::size_t>(c.rate / 2));
        for (std::size_t i = 0; i < samples.size(); ++i) {
            // The peak of 8000 is about a quarter of the 16-bit range.
            samples[i] = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 440 * i / c.rate));
        }
        std::string bytes = tone_file(c.format, c.rate, samples);
        ASSERT_FALSE(bytes.empty());
        DecodedSound decoded = decode_sound(bytes);
        ASSERT_TRUE(decoded.ok()) << decoded.error;
        EXPECT_EQ(decoded.clip.rate, c.rate);
        EXPECT_EQ(decoded.clip.channels, 1);
        if (c.exact) {
            EXPECT_EQ(decoded.clip.samples, samples);
        } else {
            // Lossy coders pad the start and end a little.
            EXPECT_NEAR(double(decoded.clip.frames()) / double(samples.size()), 1.0, 0.15);
        }
    }
}

TEST(SoundDecoder, WhatIsNoSoundIsRefusedWithAReason) {
    // Nothing at all, a WAV file's first four letters without the rest, plain text, and zeros long
    // enough to hold a header.
    const std::string not_sound[] = {"", "RIFF", "just some text, not a sound at all",
                                     std::string(4096, '\0')};
    for (const std::string& bytes : not_sound) {
        DecodedSound decoded = decode_sound(bytes);
        EXPECT_FALSE(decoded.ok());
        EXPECT_FALSE(decoded.error.empty());
        // A refusal has to leave no samples behind, besides giving its reason.
        EXPECT_TRUE(decoded.clip.empty());
    }
}

}  // namespace
}  // namespace tarvo::machine
