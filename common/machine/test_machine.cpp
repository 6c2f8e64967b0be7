/*
 * Stands in for screen, keyboard, clock and sound so that a program can run without a terminal and
 * without real time passing. Scripted waits move the fake clock, and the sound device judges
 * playing and recording by that same clock, read through the installed machine. The dump functions
 * read video memory directly, so they show writes that were not yet presented.
 */
#include "common/machine/test_machine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/machine/bios_video.h"
#include "common/machine/font_loader.h"

namespace tarvo::machine {

namespace {

// A program that ignores the Esc a used-up script answers with would wait for
// ever; past this many waits the run ends loudly instead.
constexpr int max_waits_past_end = 10'000;

}  // namespace

void HeadlessDisplay::present(const VideoState& video) {
    shown_ = video;
    ++presents_;
}

// Hands out at most one key per call. A time step longer than the timeout is used up in part: with
// 100 ms to go, a wait of 30 advances the clock by 30, leaves 70 and returns true with no key
// queued. A negative timeout, or one that covers the gap, lets the whole gap pass and goes on to
// the next step.
bool ScriptedKeyboard::wait_for_keys(KeyQueue& queue, int timeout_ms) {
    while (next_ < steps_.size()) {
        const KeyStep& step = steps_[next_];
        if (step.kind == KeyStep::Kind::key) {
            queue.push(static_cast<KeyWord>(step.value));
            ++next_;
            return true;
        }
        // Time passes before the next key; a poll (timeout 0) or a wait
        // shorter than the gap sees no key yet.
        if (timeout_ms >= 0 && static_cast<std::uint32_t>(timeout_ms) < step.value) {
            steps_[next_].value -= static_cast<std::uint32_t>(timeout_ms);
            clock_.advance_ms(static_cast<std::uint64_t>(timeout_ms));
            return true;
        }
        clock_.advance_ms(step.value);
        ++next_;
    }
    if (timeout_ms < 0 && ++waits_past_end_ > max_waits_past_end) {
        std::fprintf(stderr,
                     "test machine: the keyboard script is used up and the program "
                     "keeps waiting for keys\n");
        std::abort();
    }
    return false;
}

bool RecordingSound::play(const SoundClip& clip, std::string& error) {
    if (!failure_.empty()) {
        error = failure_;
        return false;
    }
    played_.push_back(clip);
    // Nothing runs while the clip plays; playing() merely compares the clock with this end time.
    ends_at_ns_ = now_ns() + clip.milliseconds() * 1'000'000ULL;
    return true;
}

bool RecordingSound::start_recording(int rate, std::uint32_t limit_ms, std::string& error) {
    if (!failure_.empty()) {
        error = failure_;
        return false;
    }
    fed_.rate = rate;
    recording_ = true;
    recording_since_ns_ = now_ns();
    limit_ms_ = limit_ms;
    return true;
}

bool RecordingSound::recording() {
    std::uint64_t elapsed_ms = (now_ns() - recording_since_ns_) / 1'000'000;
    // The limit is noticed only when somebody asks, as no timer ends the recording.
    if (recording_ && elapsed_ms >= limit_ms_) recording_ = false;
    return recording_;
}

SoundClip RecordingSound::stop_recording() {
    std::uint64_t elapsed_ms = (now_ns() - recording_since_ns_) / 1'000'000;
    // Time beyond the limit adds nothing: at a rate of 8000, 250 ms give 2000 samples, or fewer if
    // less was fed. The fed sound is copied and not used up, so another recording starts again at
    // its beginning.
    std::uint64_t frames = std::min<std::uint64_t>(elapsed_ms, limit_ms_) *
                           static_cast<std::uint64_t>(fed_.rate) / 1000;
    SoundClip heard{fed_.rate, 1, {}};
    std::size_t taken = std::min<std::size_t>(frames, fed_.samples.size());
    heard.samples.assign(fed_.samples.begin(), fed_.samples.begin() + taken);
    recording_ = false;
    return heard;
}

TestMachine install_test_machine(int display_type) {
    auto display = std::make_unique<HeadlessDisplay>();
    auto clock = std::make_unique<FakeClock>();
    auto keyboard = std::make_unique<ScriptedKeyboard>(*clock);
    auto sound = std::make_unique<RecordingSound>();
    // The plain pointers are taken before the owners are moved away below; they last only as long
    // as the installed parts.
    TestMachine parts{display.get(), keyboard.get(), clock.get(), sound.get()};
    reset_machine_state();
    reset_font_loader();
    install_machine(std::move(display), std::move(keyboard), std::move(clock));
    install_sound_device(std::move(sound));
    the_machine().display_type = display_type;
    the_machine().character_set = CharacterSet::cp437;
    return parts;
}

std::string dump_screen_text(CharacterSet set) {
    std::string out;
    for (int row = 0; row < screen_rows; ++row) {
        std::string line;
        for (int col = 0; col < screen_columns; ++col) {
            append_glyph_utf8(line, cell_character(read_cell(row, col)), set);
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line;
        out += '\n';
    }
    return out;
}

std::string screen_row_bytes(int row) {
    std::string out;
    for (int col = 0; col < screen_columns; ++col) {
        out += static_cast<char>(cell_character(read_cell(row, col)));
    }
    return out;
}

}  // namespace tarvo::machine
